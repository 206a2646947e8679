// Result matching of the Ada report generator in process: value trees and
// their sparse arrays, the pieces of result records, and whole runs of a
// small description against results given as text.
#include "reports/unittest-ada/results.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdio.h>  // fmemopen
#include <string>
#include <vector>

using namespace postproada;

namespace {

struct Message {
  postpro::Severity severity;
  std::string code, argument;
};

class RecordingSink : public postpro::MessageSink {
public:
  std::vector<Message> messages;
  void report(postpro::Severity severity, const char* code, const QString& argument) override {
    messages.push_back({severity, code, argument.toStdString()});
  }
  std::string codes() const {
    std::string out;
    for (const Message& m : messages) out += (out.empty() ? "" : " ") + m.code;
    return out;
  }
};

const char* const kDdt =
    "0_BEGIN\n0_ENCRYPTION_KEY 7\n0_MAX_TYPE_NUMBER 6\n0_MAX_VARIANT_NUMBER 2\n"
    "0_TYPE 1 I\n0_TERMINAL\n0_INTEGER\n-100..100\n0_END\n"
    "0_TYPE 2 F\n0_TERMINAL\n0_FLOAT\n0_END\n"
    "0_TYPE 3 GRID\n0_ARRAY\n1\n1\n1\n0_END\n"
    "0_TYPE 4 R\n0_RECORD\n1 A\n0_OPT\n2 B\n0_END\n"
    "0_TYPE 5 S\n0_TERMINAL\n0_STRING\n0_END\n0_END\n";
const char* const kMdt = "E97 7\nM1 PROCEDURE LOG(I)\nV1 1 0_NAME Code\nM0\n";
const char* const kTdc =
    "E97 7\nE99 t.ddt\nE98 t.mdt\nO1 S\nT2 ONE\nB3 1\n"
    "V1 1 1 1 0_LINE 0 1 0_NAME X 0_INIT 0 0_EV 1\n"
    "V2 1 1 3 0_LINE 0 2 0_NAME G 0_INIT 0_NO 0_EV 0_NO\n"
    "V3 1 1 2 0_LINE 0 3 0_NAME F 0_INIT 0 0_EV 1.0\n"
    "V4 1 1 5 0_LINE 0 4 0_NAME T 0_INIT \"a\" 0_EV \"a\"\n"
    "T5 TWO\n";

// One whole run of kTdc against `rio` (and `ri2` in compare mode).
struct Outcome {
  RecordingSink sink;
  ReportTree tree;
  std::vector<std::string> images;  // "TEST ONE end", ...
  int status = 0;
  ReportNode* test(std::size_t k) { return tree.header->children.at(0)->children.at(k); }
};

void open_text(postpro::Run& run, int channel, const std::string& text) {
  std::FILE* f = ::fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  ASSERT_NE(f, nullptr);
  run.channel[channel].stream = f;
  run.channel[channel].open = true;
}

// `image` replaces the recording of the test images.
void run_results(Outcome& o, const std::string& rio, const std::string& ri2 = "", bool strict = false,
                 ResultMatcher::Image image = {}) {
  postpro::Run run;
  run.sink = &o.sink;
  run.settings.compare_mode = !ri2.empty();
  run.settings.compare_strict = strict;
  const std::string tdc = kTdc;
  open_text(run, postpro::CH_TDC, tdc);
  open_text(run, postpro::CH_RIO, rio);
  if (!ri2.empty()) open_text(run, postpro::CH_RIO2, ri2);
  TdcReader reader(o.tree, o.sink, [](const std::string& name, std::string& out) {
    out = name == "t.mdt" ? kMdt : kDdt;
    return true;
  });
  try {
    if (!image)
      image = [&o](ReportNode* node) {
        if (node && node->kind == TEST)
          o.images.push_back(std::string(fe_name_text(node->name)) + (node->at_end ? " end" : "") +
                             (node->correct ? "" : " incorrect"));
      };
    ResultMatcher matcher(run, o.tree, reader, image);
    matcher.rpt_process();
  } catch (const postpro::RunEnded& e) {
    o.status = e.status;
  }
  postpro::fic_close_all(run);
}

const DdtNode* type_of(const DdtDescription& d, int n) { return ddt_type(d, n); }

}  // namespace

TEST(ResultKey, NumbersThatCannotBeIndexesAreRefused) {
  ResultKey k;
  ASSERT_TRUE(result_key_parse("V12|3|1  7 RA=T ", k));
  EXPECT_EQ(k.letter, 'V');
  EXPECT_EQ(k.number, 12);
  EXPECT_EQ(k.path, (std::vector<int>{3, 1}));
  EXPECT_EQ(k.text, "7 RA=T");
  for (const char* bad : {"V99999999999 1", "V1|x 1", "V-1 1", "V1| 1", "V 1"}) EXPECT_FALSE(result_key_parse(bad, k)) << bad;
}

TEST(CallCount, ExpectedCountFromTheRange) {
  struct Row {
    const char* text;
    bool ok;
    int obtained, expected;
    bool verdict;
  } rows[] = {{"2 RA=T MI=1 MA=3", true, 2, -1, true}, {"2 RA=F", true, 2, -2, false},
              {"2 RA=T", true, 2, 2, true},           {"1 RA=t MI=1 MA=1", true, 1, 1, true},
              {"0 RA=0 MI=1 MA=1", true, 0, 1, false}, {"2 MI=1 MA=1", false, 0, 0, true},
              {"2 RA=T MI=1", false, 2, 0, true}};
  for (const Row& r : rows) {
    int obtained = 0, expected = 0;
    bool verdict = true;
    EXPECT_EQ(rio_decode_call_count(r.text, obtained, expected, verdict), r.ok) << r.text;
    if (!r.ok) continue;
    EXPECT_EQ(obtained, r.obtained) << r.text;
    EXPECT_EQ(expected, r.expected) << r.text;
    EXPECT_EQ(verdict, r.verdict) << r.text;
  }
}

TEST(StrictCompare, RealsCompareByValueOtherTextsAsWritten) {
  DdtDescription d;
  ASSERT_FALSE(ddt_read_text(kDdt, fe_name_intern("7"), d));
  const DdtNode* real = type_of(d, 2);
  const DdtNode* whole = type_of(d, 1);
  auto n = [](const char* t) { return fe_name_intern(t); };
  EXPECT_FALSE(strict_texts_differ(d, real, n("1.0"), n("1.00")));
  EXPECT_FALSE(strict_texts_differ(d, real, n("1.0E+01"), n("10.0")));
  EXPECT_TRUE(strict_texts_differ(d, real, n("1.0"), n("-1.0")));
  EXPECT_TRUE(strict_texts_differ(d, real, n("1.0"), n("1.5")));
  EXPECT_TRUE(strict_texts_differ(d, whole, n("3"), n("03")));
  EXPECT_FALSE(strict_texts_differ(d, whole, n("3"), n("3")));
  EXPECT_TRUE(strict_texts_differ(d, real, n("1.0"), nullptr));
  EXPECT_TRUE(strict_texts_differ(d, nullptr, n("1"), n("1")));
}

TEST(ValueTree, SparseElementsInIndexOrder) {
  DdtDescription d;
  ASSERT_FALSE(ddt_read_text(kDdt, fe_name_intern("7"), d));
  ResultPool pool;
  pool.set_max_dimensions(d.max_dimensions);
  std::vector<std::string> warnings;
  const ValueWarn warn = [&](const char* c, const std::string& a) { warnings.push_back(std::string(c) + " " + a); };
  ResultNode* grid = copy_tdc_tree_into_rio(pool, d, type_of(d, 3), warn);
  ASSERT_TRUE(grid && grid->kind == RIO_ARRAY_DESC);
  ElementSearch search;
  auto at = [&](std::vector<int> path) {
    ResultNode* cursor = grid;
    for (int i : path) search_current_rio_instance(pool, search, cursor, i, warn);
    return cursor;
  };
  ResultNode* head = grid->elements.front();
  ResultNode* e23 = at({2, 3});
  EXPECT_EQ(grid->elements.size(), 1u);  // the first result takes the element node itself
  EXPECT_EQ(head->element_value, e23);
  e23->run[0].flags |= kResultPresent;
  ResultNode* e11 = at({1, 1});
  ASSERT_EQ(grid->elements.size(), 2u);
  EXPECT_FALSE(e11->run[0].present());  // a copy starts without values
  EXPECT_EQ(grid->elements[0]->indices[0], 1);
  EXPECT_EQ(grid->elements[1]->indices[1], 3);
  EXPECT_EQ(at({2, 3}), e23);
  EXPECT_EQ(at({1, 1}), e11);
  ResultNode* e99 = at({9, 9});
  EXPECT_EQ(grid->elements.back()->element_value, e99);
  EXPECT_TRUE(warnings.empty());

  // A record: index 0 is the variant part, options are not counted.
  ResultNode* rec = copy_tdc_tree_into_rio(pool, d, type_of(d, 4), warn);
  ASSERT_TRUE(rec && rec->kind == RIO_RECORD);
  ResultNode* cursor = rec;
  search_current_rio_instance(pool, search, cursor, 2, warn);
  EXPECT_EQ(cursor, rec->components.at(2));
  cursor = rec;
  search_current_rio_instance(pool, search, cursor, 5, warn);
  EXPECT_EQ(cursor, rec);

  // A scalar takes index 1 and stays; another index is an internal error.
  ResultNode* scalar = copy_tdc_tree_into_rio(pool, d, type_of(d, 1), warn);
  cursor = scalar;
  search_current_rio_instance(pool, search, cursor, 1, warn);
  EXPECT_TRUE(warnings.empty());
  search_current_rio_instance(pool, search, cursor, 2, warn);
  EXPECT_EQ(cursor, scalar);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "INTERNERR search_current_rio_instance");

  // Reset: one element node again, without values; its nodes are reused.
  const std::size_t live = pool.live();
  reset_rio_node(grid, pool, warn);
  ASSERT_EQ(grid->elements.size(), 1u);
  EXPECT_FALSE(grid->elements[0]->present);
  EXPECT_FALSE(grid->elements[0]->element_value->run[0].present());
  EXPECT_EQ(pool.live(), live - 4);
  EXPECT_FALSE(pool.release(scalar) && pool.release(scalar));
}

TEST(ValueTree, SelfReferringTypesEndWithAWarning) {
  DdtDescription d;
  ASSERT_FALSE(ddt_read_text("0_BEGIN\n0_ENCRYPTION_KEY 7\n0_MAX_TYPE_NUMBER 3\n0_MAX_VARIANT_NUMBER 1\n"
                             "0_TYPE 1 R\n0_RECORD\n1 SELF\n0_END\n0_END\n",
                             fe_name_intern("7"), d));
  ResultPool pool;
  int warnings = 0;
  copy_tdc_tree_into_rio(pool, d, type_of(d, 1), [&](const char*, const std::string&) { ++warnings; });
  EXPECT_EQ(warnings, 1);
}

TEST(ResultRun, ValuesChecksAndVerdicts) {
  Outcome o;
  run_results(o,
              "E97 7\nH0 today\nO1\nT2\nN1 0\nV1 1 RA=T MI=1 MA=1\nV2|1|2 3 RA=F MI=4 MA=4\nA2 BAD RA=F\n"
              "V3 ?\nV3 ?\nA4 OK RA=T\nD0 1.5\nD0 2\nT5\nA1 OK RA=F\nW7\n");
  EXPECT_EQ(o.sink.codes(), "STXERRRIO") << "the A record with OK and RA=F";
  EXPECT_EQ(o.images, (std::vector<std::string>{"ONE incorrect", "ONE end incorrect", "TWO incorrect",
                                                "TWO end incorrect"}));
  EXPECT_EQ(fe_name_text(o.tree.header->rio_date[1]), std::string("today"));
  // After the last run the test's results are reset.
  EXPECT_TRUE(o.test(0)->correct);
  EXPECT_EQ(o.tree.header->tests_incorrect, 2);
  EXPECT_EQ(o.tree.header->tests_empty, 1);
}

TEST(ResultRun, WhatOneRunLeavesBeforeItsImage) {
  Outcome o;
  ReportNode* seen = nullptr;
  int incorrect_variables = -1, incorrect_checks = -1, exception_failures = -1;
  double duration = 0;
  std::string obtained;
  // Look at the test when its second image is asked for.
  const std::string rio = "E97 7\nO1\nT2\nV1 2 RA=F MI=1 MA=1\nV3 ?\nV3 ?\nA4 OK RA=T\nD0 1.5\nD0 2\nW7\n";
  run_results(o, rio, "", false, [&](ReportNode* node) {
    if (!node || node->kind != TEST || !node->at_end || seen) return;
    seen = node;
    incorrect_variables = node->incorrect_variables;
    incorrect_checks = node->incorrect_checks;
    exception_failures = node->exception_failures;
    duration = node->duration[0];
    ReportNode* x = node->children.at(0)->variables.at(0);
    obtained = fe_name_text(x->value_tree->run[0].obtained);
    ReportNode* t = node->children.at(0)->variables.at(3);
    EXPECT_FALSE(t->not_evaluated);
    EXPECT_STREQ(fe_name_text(t->value_tree->run[0].obtained), "OK");
    // W7 goes to the value reported last (the string's A OK record).
    EXPECT_TRUE(x->value_tree->run[0].attached.empty());
    ASSERT_EQ(t->value_tree->run[0].attached.size(), 1u);
    EXPECT_EQ(t->value_tree->run[0].attached[0]->kind, RIO_EXCEPTION);
    EXPECT_EQ(t->value_tree->run[0].attached[0]->code1, 7);
  });
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(incorrect_variables, 2);  // X once, F once however many "?" follow
  EXPECT_EQ(incorrect_checks, 3);
  EXPECT_EQ(exception_failures, 1);
  EXPECT_DOUBLE_EQ(duration, 3.5);
  EXPECT_EQ(obtained, "2");
}

TEST(ResultRun, StrictCompareFailsOnlyDifferentTexts) {
  for (bool strict : {false, true}) {
    Outcome o;
    run_results(o, "E97 7\nO1\nT2\nV1 3 RA=T MI=3 MA=3\nV3 1.0 RA=T\n", "E97 7\nO1\nT2\nV1 03 RA=T\nV3 1.00 RA=T\n",
                strict);
    ASSERT_EQ(o.images.size(), 4u);
    EXPECT_EQ(o.images[1], strict ? "ONE end incorrect" : "ONE end") << strict;
  }
}

TEST(ResultRun, StubSectionsOfManyElementsGrow) {
  // More elements than a fixed table of 1000 would hold.
  std::string rio = "E97 7\nO1\nT2\n";
  for (int k = 0; k < 1200; ++k) rio += "M0 0\n";
  rio += "M1\nV0 1 RA=T MI=1 MA=1\nM1 1\nV1 5 RA=F MI=4 MA=4\nM0 0\n";
  Outcome o;
  std::size_t blocks = 0;
  int calls = 0;
  bool correct = true;
  run_results(o, rio, "", false, [&](ReportNode* node) {
    if (!node || node->kind != TEST || !node->at_end || blocks) return;
    blocks = o.tree.stub_calls.size();
    const StubBlock& b = o.tree.stub_calls.back();
    calls = b.used ? b.entries.at(0).count[0] : -1;
    correct = node->correct;
  });
  EXPECT_EQ(blocks, 1201u);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(correct);
  EXPECT_EQ(o.sink.codes(), "");
}

TEST(ResultRun, DamagedKeyEndsTheRun) {
  Outcome o;
  run_results(o, "E97 7\nO1\nT2\nV1|99999999999 1 RA=T\n");
  EXPECT_EQ(o.status, 7);
  ASSERT_FALSE(o.sink.messages.empty());
  EXPECT_EQ(o.sink.messages.back().code, "STXERRRIO");
  EXPECT_EQ(o.sink.messages.back().severity, postpro::Severity::Fatal);
}

TEST(ResultRun, SkippedAndEndedResults) {
  // A result file that skips test 2 gives it no run while results follow;
  // once the file has ended, each remaining test gets one run without results.
  Outcome o;
  run_results(o, "E97 7\nO1\nT5\nD0 1\n");
  EXPECT_EQ(o.images, (std::vector<std::string>{"TWO", "TWO end"}));
  Outcome ended;
  run_results(ended, "E97 7\nO1\n");
  EXPECT_EQ(ended.images, (std::vector<std::string>{"ONE", "ONE end", "TWO", "TWO end"}));
}
