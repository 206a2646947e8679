// Condition vectors of compound decisions: the sets composed over parsed
// decisions, the independence pairs, the operator text of forced
// evaluation, the limit on conditions and the table encoding.
#include "instrument/c/cond_vectors.h"

#include "instrument/c/alpha.h"
#include "instrument/c/tests/tree_probe.h"
#include "instrument/c/tree.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The expression of "return EXPR;" in a function of parameters a to d.
CNode* parse_decision(const std::string& expr) {
  CNode* tree = nullptr;
  testing::internal::CaptureStderr();
  int result = probe_parse_text("", "int f(int a, int b, int c, int d)\n{\n  return " + expr + ";\n}\n", &tree);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 0) << expr;
  const CNode* body = tree->child->child->next;
  return body->child->child;
}

// The vectors of a set, blank-separated.
std::string vectors(const cvec& set) {
  std::string out;
  for (uint32_t i = 0; i < set.count; ++i) {
    if (i) out += ' ';
    out += set.text.substr(i * static_cast<std::size_t>(set.width), static_cast<std::size_t>(set.width));
  }
  return out;
}

// The basic conditions of a parsed decision, left to right.
void collect(CNode* e, CompoundCollector* collector) {
  if (e->kind == AND_OP || e->kind == OR_OP || e->kind == NOT || e->kind == PAREN) {
    for (CNode* c = e->child; c; c = c->next) collect(c, collector);
    return;
  }
  collector->conditions.push_back({e, e, e, static_cast<uint32_t>(2 * collector->conditions.size())});
}

struct SetCase {
  const char* decision;
  const char* true_set;
  const char* false_set;
};

TEST(ConditionVectors, SetsFollowShortCircuitEvaluation) {
  const SetCase cases[] = {
    {"a && b", "TT", "TF FX"},
    {"a && b && c", "TTT", "TTF TFX FXX"},
    {"a || b", "TX FT", "FF"},
    {"!(a && b)", "TF FX", "TT"},
    {"a || (b && c)", "TXX FTT", "FTF FFX"},
    {"(a || b) && (c || d)", "TXTX TXFT FTTX FTFT", "TXFF FTFF FFXX"},
    {"!a || !!b", "FX TT", "TF"},
    {"(a > 0 ? b : c) && d", "TT", "TF FX"},
  };
  for (const SetCase& c : cases) {
    CNode* e = parse_decision(c.decision);
    EXPECT_EQ(vectors(cvec_true_set(e)), c.true_set) << c.decision;
    EXPECT_EQ(vectors(cvec_false_set(e)), c.false_set) << c.decision;
    EXPECT_EQ(vectors(cvec_skip_set(e)), std::string(cvec_true_set(e).width, 'X')) << c.decision;
  }
}

TEST(ConditionVectors, ProductPutsTheFirstSetOutside) {
  cvec a = cvec_new(1, 2, "TF"), b = cvec_new(2, 2, "TXFT");
  cvec p = cvec_product(&a, &b);
  EXPECT_EQ(vectors(p), "TTX TFT FTX FFT");
  cvec both = cvec_concat(&b, &b);
  EXPECT_EQ(both.count, 4u);
  EXPECT_EQ(vectors(both), "TX FT TX FT");
}

TEST(ConditionVectors, ComposeListsTrueVectorsFirst) {
  CompoundCollector collector;
  collector.decision = parse_decision("a || (b && c)");
  collect(collector.decision, &collector);
  std::string text;
  long nt = 0;
  EXPECT_EQ(compose_decision(collector, false, &text, &nt), 4u);
  EXPECT_EQ(text, "TXXFTTFTFFFX");
  EXPECT_EQ(nt, 2);
  // Forced evaluation passes the operators on and counts every combination.
  collector.decision = parse_decision("(a && !b) || c");
  collector.conditions.clear();
  collect(collector.decision, &collector);
  EXPECT_EQ(compose_decision(collector, true, &text, &nt), 8u);
  EXPECT_EQ(text, "OA.N..");
  EXPECT_EQ(nt, -1);
}

TEST(ConditionVectors, ThirtyConditionsAreComposedThirtyOneRefused) {
  for (int n : {30, 31}) {
    std::string decision = "a";
    for (int i = 1; i < n; ++i) decision += " && a";
    CompoundCollector collector;
    collector.decision = parse_decision(decision);
    collect(collector.decision, &collector);
    std::string text;
    long nt = 0;
    testing::internal::CaptureStderr();
    uint32_t nv = compose_decision(collector, false, &text, &nt);
    std::string messages = testing::internal::GetCapturedStderr();
    if (n == 30) {
      EXPECT_EQ(nv, 31u);
      EXPECT_EQ(messages, "");
    } else {
      EXPECT_EQ(nv, 0u);
      EXPECT_NE(messages.find("WARNING: Cannot compute compound conditions of more than 1073741824 cases : ["),
                std::string::npos)
          << messages;
    }
  }
}

TEST(ConditionVectors, ConditionsFromAnotherFileAreNotComposed) {
  CompoundCollector collector;
  collector.decision = parse_decision("a && b");
  collect(collector.decision, &collector);
  collector.conditions.back().node->start.file = alpha_intern("other.h");
  std::string text;
  long nt = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(compose_decision(collector, false, &text, &nt), 0u);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("is not in the same source file than others"),
            std::string::npos);
}

TEST(ConditionVectors, PairsProveEachConditionAlone) {
  // a && b && c: T = {TTT}, F = {TTF, TFX, FXX}.
  auto pairs = compose_pairs("TTTTTFTFXFXX", 3, 4, 1);
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0], (std::vector<std::pair<uint32_t, uint32_t>>{{0, 3}}));
  EXPECT_EQ(pairs[1], (std::vector<std::pair<uint32_t, uint32_t>>{{0, 2}}));
  EXPECT_EQ(pairs[2], (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}}));
  // a || b: T = {TX, FT}, F = {FF}.
  pairs = compose_pairs("TXFTFF", 2, 3, 2);
  EXPECT_EQ(pairs[0], (std::vector<std::pair<uint32_t, uint32_t>>{{0, 2}}));
  EXPECT_EQ(pairs[1], (std::vector<std::pair<uint32_t, uint32_t>>{{1, 2}}));
}

TEST(ConditionVectors, PairSearchAgreesWithThePairTest) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    int width = 1 + static_cast<int>(random() % 9);
    uint32_t nv = 1 + random() % 12, nt = random() % (nv + 1);
    std::string text;
    for (uint32_t i = 0; i < nv * static_cast<uint32_t>(width); ++i) text += "TFX"[random() % 3];
    auto pairs = compose_pairs(text, width, nv, nt);
    auto w = static_cast<std::size_t>(width);
    for (int c = 0; c < width; ++c) {
      std::vector<std::pair<uint32_t, uint32_t>> want;
      for (uint32_t i = 0; i < nt; ++i)
        for (uint32_t j = nt; j < nv; ++j)
          if (compose_pair_differs_at(text.substr(i * w, w), text.substr(j * w, w), c, width)) want.push_back({i, j});
      EXPECT_EQ(pairs[static_cast<std::size_t>(c)], want) << text << " condition " << c;
    }
  }
}

TEST(ConditionVectors, PopupListsPairsThenTheOtherVectors) {
  CompoundCollector collector;
  collector.decision = parse_decision("a && b");
  collect(collector.decision, &collector);
  std::vector<RikPopupElt> popup;
  // T = {TT}, F = {TF, FX}; a third false vector that proves nothing is listed apart.
  compose_popup(&popup, collector, 8, "TTTFFXFF", 4, 1, " needs ", " or ", " other:");
  std::string text;
  for (const RikPopupElt& e : popup)
    text += e.branch ? "[" + e.text + "=" + std::to_string(e.branch->id) + "]" : e.text;
  EXPECT_EQ(text, "\n  [a=0] needs [TT=8]=T,[FX=10]=F\n  [b=0] needs [TT=8]=T,[TF=9]=F other:\n      [FF=11]=F");
  ASSERT_EQ(popup[1].branch->couples.size(), 1u);
  EXPECT_EQ(popup[1].branch->couples[0], std::make_pair(8u, 10u));
}

TEST(ConditionVectors, EncodingPacksEightConditionsAGroup) {
  EXPECT_EQ(cond_vector_encode("TFX", 3), ",0x0006");
  EXPECT_EQ(cond_vector_encode("TTTTTTTTF", 9), ",0xaaaa,0x0001");
  EXPECT_EQ(cond_vector_encode("XXXXXXXXXXXXXXXXT", 17), ",0x0000,0x0000,0x0002");
}

}  // namespace
