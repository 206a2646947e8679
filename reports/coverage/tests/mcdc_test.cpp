// Compound conditions: vectors, couples and the modified conditions reached,
// checked against the documented examples and against a brute-force truth
// table of random decisions.
#include "reports/coverage/tests/support.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

namespace {

// The description of one function with n two-outcome conditions and one `CC` line.
std::string description(int n, const std::string& cc_rest) {
  std::string text = "VE 3.0e CCOV\nFC \"m.c\" \"/nowhere/\"\nFD 0\nTC CO CC\n";
  std::string ids;
  for (int i = 0; i < n; ++i) {
    text += "CE " + std::to_string(2 * i) + " \"f\" \"c" + std::to_string(i) + "\" 4 4\n";
    ids += " " + std::to_string(2 * i);
  }
  text += "CC " + std::to_string(2 * n) + " " + std::to_string(n) + ids + " " + cc_rest + "\nDC 1\n";
  return text;
}

class McdcTest : public testing::Test {
 protected:
  void SetUp() override { cov_files_free(); }
  void TearDown() override { cov_files_free(); }

  const composition& load(int n, const std::string& cc_rest) {
    cov_files_free();
    load_description(dir, description(n, cc_rest));
    return cov_files()[0]->parts[0].compositions.at(0);
  }

  static std::vector<std::string> texts(const composition& comp) {
    std::vector<std::string> out;
    for (const auto& m : comp.mc_conditions) out.push_back(m.pairs_text);
    return out;
  }

  ScratchDir dir;
};

TEST_F(McdcTest, BuildsTheVectorsAndCouplesOfTheDocumentedExpressions) {
  struct Case {
    int n;
    std::string rest;
    std::vector<std::string> vectors, pairs;
  } cases[] = {
      {2, "4 A..", {"FF=F", "TF=F", "FT=F", "TT=T"}, {"#1 (FT=F/TT=T)", "#2 (TF=F/TT=T)"}},
      {2, "4 O..", {"FF=F", "TF=T", "FT=T", "TT=T"}, {"#1 (FF=F/TF=T)", "#2 (FF=F/FT=T)"}},
      {2, "4 X..", {"FF=F", "TF=T", "FT=T", "TT=F"}, {"#1 (FF=F/TF=T), (FT=T/TT=F)", "#2 (FF=F/FT=T), (TF=T/TT=F)"}},
      {1, "2 N.", {"F=T", "T=F"}, {"#1 (F=T/T=F)"}},
      {2, "3 TXFTFF 1", {"TX=T", "FT=F", "FF=F"}, {"#1 (TX=T/FT=F), (TX=T/FF=F)", ""}},
      {2, "2 TTFF 0", {"TT=F", "FF=F"}, {"", ""}},
      {2, "2 TTFF 2", {"TT=T", "FF=T"}, {"", ""}},
  };
  for (const Case& c : cases) {
    const composition& comp = load(c.n, c.rest);
    std::vector<std::string> vectors;
    for (const cond_cell* v : comp.vectors) vectors.push_back(*v->text);
    EXPECT_EQ(vectors, c.vectors) << c.rest;
    EXPECT_EQ(texts(comp), c.pairs) << c.rest;
    EXPECT_EQ(comp.vectors[0]->branch.ident, static_cast<uint32_t>(2 * c.n));
  }
  const cov_part& part = cov_files()[0]->parts[0];
  EXPECT_EQ(part.totals[CNT_MODIFIED], 2u);
  EXPECT_EQ(part.totals[CNT_COMPOUND], 2u);
  EXPECT_EQ(part.totals[CNT_BASIC], 4u);
}

TEST_F(McdcTest, TellsAboutLongComputationsOnlyBeyondAThousandCases) {
  std::string cases1000, cases1001;
  for (int k = 0; k < 1000; ++k) cases1000 += k % 2 ? "TF" : "FT";
  cases1001 = cases1000 + "TT";
  testing::internal::CaptureStderr();
  load(2, "1000 " + cases1000 + " 500");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  testing::internal::CaptureStderr();
  load(2, "1001 " + cases1001 + " 500");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("INFO: Computing modified conditions from 1001compound"),
            std::string::npos);
}

TEST_F(McdcTest, RefusesCompositionsThatDoNotHoldTogether) {
  struct Case {
    int n;
    std::string rest;
    const char* message;
  } cases[] = {
      {2, "0 A..", "Bad number of cases in a composition"},
      {2, "4", "Bad cases or expression in a composition"},
      {2, "3 TXFT 1", "Bad cases or expression in a composition"},      // two characters short
      {2, "3 TXFTFF 4294967295", "Bad frontier for a composition"},
      {2, "5 A..", "Bad number of cases in a composition"},             // more cases than combinations
      {30, "1073741824 " + std::string(30, 'A').substr(1) + std::string(30, '.'), "Bad number of cases"},
  };
  for (const Case& c : cases)
    EXPECT_EXIT(load(c.n, c.rest), testing::ExitedWithCode(7), c.message) << c.rest;
  // A decision that is no expression is damage in the description, not a fault of the tool.
  EXPECT_EXIT(load(2, "4 A.Z"), testing::ExitedWithCode(7), "Bad cases or expression in a composition");
  EXPECT_EXIT(load(2, "4 A."), testing::ExitedWithCode(7), "Bad cases or expression in a composition");
  EXPECT_EXIT(load_description(dir, "VE 3.0e CCOV\nFC \"m.c\" \"/n/\"\nFD 0\nTC CC\nCE 0 \"f\" \"a\" 1 1\n"
                                    "CC 2 2 0 4 4 A..\nDC 1\n"),
              testing::ExitedWithCode(7), "Bad composition in file");
}

// ---- the brute-force oracle ----

// A random decision over conditions 0..n-1 made of and, or, exclusive or and not.
struct Node {
  char op;  // '.', 'N', 'A', 'O', 'X'
  int cond = -1;
  std::unique_ptr<Node> left, right;
};

std::unique_ptr<Node> random_tree(std::mt19937& rng, int* next_cond, int conds, bool allow_xor) {
  auto node = std::make_unique<Node>();
  int remaining = conds - *next_cond;
  std::uniform_int_distribution<int> pick(0, 9);
  if (remaining == 1) {
    if (pick(rng) < 2) {
      node->op = 'N';
      node->left = random_tree(rng, next_cond, conds, allow_xor);
    } else {
      node->op = '.';
      node->cond = (*next_cond)++;
    }
    return node;
  }
  int r = pick(rng);
  node->op = r < 4 ? 'A' : r < 8 || !allow_xor ? 'O' : 'X';
  if (pick(rng) == 0) {
    auto inner = random_tree(rng, next_cond, conds, allow_xor);
    node->op = 'N';
    node->left = std::move(inner);
    return node;
  }
  // The left operand takes between one and all but one of the remaining conditions.
  int left_conds = std::uniform_int_distribution<int>(1, remaining - 1)(rng);
  int stop = *next_cond + left_conds;
  node->left = random_tree(rng, next_cond, stop, allow_xor);
  node->right = random_tree(rng, next_cond, conds, allow_xor);
  return node;
}

std::string prefix_of(const Node& n) {
  if (n.op == '.') return ".";
  if (n.op == 'N') return "N" + prefix_of(*n.left);
  return std::string(1, n.op) + prefix_of(*n.left) + prefix_of(*n.right);
}

bool value_of(const Node& n, uint32_t combination) {
  switch (n.op) {
    case '.': return (combination >> n.cond) & 1u;
    case 'N': return !value_of(*n.left, combination);
    case 'A': return value_of(*n.left, combination) && value_of(*n.right, combination);
    case 'O': return value_of(*n.left, combination) || value_of(*n.right, combination);
    default: return value_of(*n.left, combination) != value_of(*n.right, combination);
  }
}

// Evaluates as C does, noting in `vector` the conditions it read.
bool short_circuit(const Node& n, uint32_t combination, std::string* vector) {
  switch (n.op) {
    case '.': {
      bool v = (combination >> n.cond) & 1u;
      (*vector)[static_cast<std::size_t>(n.cond)] = v ? 'T' : 'F';
      return v;
    }
    case 'N': return !short_circuit(*n.left, combination, vector);
    case 'A': return short_circuit(*n.left, combination, vector) && short_circuit(*n.right, combination, vector);
    default: return short_circuit(*n.left, combination, vector) || short_circuit(*n.right, combination, vector);
  }
}

using Couples = std::set<std::pair<std::string, std::string>>;

Couples couples_of(const mc_condition& m) {
  Couples out;
  for (const auto& c : m.couples) out.insert({*c.first->text, *c.second->text});
  return out;
}

TEST_F(McdcTest, ExpressionCouplesEqualTheTruthTableOfRandomDecisions) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 60; ++round) {
    int n = 1 + round % 7;
    int next = 0;
    auto tree = random_tree(rng, &next, n, true);
    const uint32_t cases = 1u << n;
    const composition& comp = load(n, std::to_string(cases) + " " + prefix_of(*tree));
    ASSERT_EQ(comp.mc_conditions.size(), static_cast<std::size_t>(n));
    auto text = [&](uint32_t k) {
      std::string v;
      for (int i = 0; i < n; ++i) v += (k >> i) & 1u ? 'T' : 'F';
      return v + "=" + (value_of(*tree, k) ? 'T' : 'F');
    };
    for (int c = 0; c < n; ++c) {
      Couples expected;
      for (uint32_t k = 0; k < cases; ++k)
        if (!((k >> c) & 1u) && value_of(*tree, k) != value_of(*tree, k | (1u << c)))
          expected.insert({text(k), text(k | (1u << c))});
      EXPECT_EQ(couples_of(comp.mc_conditions[static_cast<std::size_t>(c)]), expected)
          << prefix_of(*tree) << " condition " << c;
    }
  }
}

TEST_F(McdcTest, CasesCouplesEqualTheTruthTableOfRandomShortCircuitDecisions) {
  std::mt19937 rng(7);
  for (int round = 0; round < 60; ++round) {
    int n = 1 + round % 8;
    int next = 0;
    auto tree = random_tree(rng, &next, n, false);
    // The vectors C can produce, true ones first: what the instrumentor lists.
    std::set<std::string> true_vectors, false_vectors;
    for (uint32_t k = 0; k < (1u << n); ++k) {
      std::string v(static_cast<std::size_t>(n), 'X');
      (short_circuit(*tree, k, &v) ? true_vectors : false_vectors).insert(v);
    }
    std::string cases;
    for (const auto& v : true_vectors) cases += v;
    for (const auto& v : false_vectors) cases += v;
    const composition& comp =
        load(n, std::to_string(true_vectors.size() + false_vectors.size()) + " " + cases + " " +
                    std::to_string(true_vectors.size()));
    for (int c = 0; c < n; ++c) {
      // Brute force: a true and a false vector that only condition c tells apart.
      Couples expected;
      for (const auto& t : true_vectors)
        for (const auto& f : false_vectors) {
          bool independent = t[c] != 'X' && f[c] != 'X' && t[c] != f[c];
          for (int i = 0; i < n && independent; ++i)
            if (i != c && t[i] != 'X' && f[i] != 'X' && t[i] != f[i]) independent = false;
          if (independent) expected.insert({t + "=T", f + "=F"});
        }
      EXPECT_EQ(couples_of(comp.mc_conditions[static_cast<std::size_t>(c)]), expected)
          << prefix_of(*tree) << " condition " << c;
    }

    // Reached modified conditions: a couple both of whose vectors were hit, in any test so far.
    std::vector<bool> hit(comp.vectors.size());
    for (auto&& h : hit) h = std::uniform_int_distribution<int>(0, 2)(rng) == 0;
    cov_part& part = cov_files()[0]->parts[0];
    for (std::size_t k = 0; k < comp.vectors.size(); ++k)
      if (hit[k]) cov_branch_mark(&part, &comp.vectors[k]->branch, COV_CC, 1, false);
    mc_compute_coverage();
    uint32_t reached = 0;
    for (const auto& m : comp.mc_conditions) {
      bool expected = false;
      for (const auto& couple : m.couples) {
        std::size_t a = 0, b = 0;
        for (std::size_t k = 0; k < comp.vectors.size(); ++k) {
          if (comp.vectors[k] == couple.first) a = k;
          if (comp.vectors[k] == couple.second) b = k;
        }
        expected = expected || (hit[a] && hit[b]);
      }
      EXPECT_EQ(m.branch.test_count == 1, expected);
      reached += expected;
    }
    EXPECT_EQ(part.test_hits[CNT_MODIFIED], reached);
  }
}

}  // namespace
