// The report image: the lines a report tree gives, section by section, on
// trees read from small test descriptions and results set by hand.
#include "reports/unittest-ada/image.h"

#include <gtest/gtest.h>

#include <deque>

namespace postproada {
namespace {

using Lines = std::vector<std::string>;

struct Recorder : postpro::MessageSink {
  std::vector<std::string> codes;
  void report(postpro::Severity, const char* code, const QString& argument) override {
    codes.push_back(std::string(code) + (argument.isEmpty() ? "" : " " + argument.toStdString()));
  }
};

// Types of the descriptions below: 1 an integer, 2 an enumeration, 3 a
// character, 4 a boolean, 5 a record (Value, Valid), 6 an array of
// records indexed by the integer and the character, 7 a derived
// enumeration.
const std::string kDdt =
    "0_BEGIN 0_ENCRYPTION_KEY 42 0_MAX_TYPE_NUMBER 8 0_MAX_VARIANT_NUMBER 1\n"
    "0_TYPE 1 P.Count 0_TERMINAL 0_INTEGER 0..100 0_END\n"
    "0_TYPE 2 P.Colour 0_TERMINAL 0_ENUM 0 2 RED GREEN BLUE 0_END\n"
    "0_TYPE 3 Character 0_TERMINAL 0_CHAR 0_END\n"
    "0_TYPE 4 Boolean 0_TERMINAL 0_BOOLEAN 0_END\n"
    "0_TYPE 5 P.Reading 0_RECORD 1 VALUE 4 VALID 0_END\n"
    "0_TYPE 6 P.Grid 0_ARRAY 1 3 5 0_END\n"
    "0_TYPE 7 P.Shade 0_DERIVED 2 0_END\n"
    "0_END\n";

struct Rig {
  Lines lines;
  ReportOutput out{[this](std::string_view l) { lines.emplace_back(l); }};
  ReportTree tree;
  Recorder sink;
  std::deque<ResultNode> nodes;
  std::unique_ptr<ReportImage> image;

  explicit Rig(const std::string& tdc, bool compare = false, int form = 0) {
    TdcReader reader(tree, sink, [](const std::string& name, std::string& out) {
      if (name != "t.ddt") return false;
      out = kDdt;
      return true;
    });
    for (const std::string& r : tdc_records(tdc)) EXPECT_FALSE(reader.record(r).has_value()) << r;
    image = std::make_unique<ReportImage>(out, tree, sink, compare, form);
  }
  ResultNode* make(ResultKind kind, int type = 0) {
    ResultNode& n = nodes.emplace_back();
    n.kind = kind;
    n.type = type ? ddt_type(tree.ddt, type) : nullptr;
    return &n;
  }
  ReportNode* service(std::size_t i = 0) { return tree.header->children.at(i); }
  ReportNode* test(std::size_t s = 0, std::size_t t = 0) { return service(s)->children.at(t); }
  // One run of a test: both calls of the image.
  void run(ReportNode* t) {
    t->at_end = false;
    image->image(t);
    t->at_end = true;
    image->image(t);
  }
  Lines take() { return std::exchange(lines, {}); }
};

const std::string kHead = "E97 42\nE99 t.ddt\nE1 host\nE6 p_test\nE11 0 p.ptu\n";

TEST(ReportImage, WritesHeaderServiceTestAndTotalsOfATestWithoutResults) {
  Rig r(kHead +
        "E17 4 9\nO1 RUN\nE16 11 2\nT2 FIRST\nF2 nominal\nB3 1\n"
        "V1 1 1 1 0_LINE 7 8 0_NAME P.N 0_INIT 0_NO 0_EV 3\n"
        "U4 ENV\nV2 1 1 1 0_LINE -1 0 0_NAME P.M 0_INIT 1 0_MIN 0 0_MAX 9\n"
        "V3 1 1 1 0_LINE -1 0 0_NAME P.K 0_INIT 0_NO 4 0_EV 0_NO\n");
  ReportNode* h = r.tree.header;
  r.image->image(h);
  r.image->image(r.service());
  EXPECT_EQ(r.take(), (Lines{"DRAVO Brenvik ROD:1.1.2 generated result file.", "MO host", "VM ", "TG ", "SO ", "VS ",
                             "PT p_test", "VP ", "VO ", "CI ", "DP ", "CP ", "OP ", "DI", "FO NORMAL", "FX  0 p.ptu",
                             "FP7 4 9", "NS RUN", "TS NOT SPECIFIED"}));
  r.run(r.test());
  EXPECT_EQ(r.take(), (Lines{"FP6 11 2", "NT FIRST", "RT CORRECT", "FT nominal", "NB 1", "FP2 7 8", "NV P.N", "IN ==",
                             "VA 3", "V1 ???", "RV INCORRECT", "EN ENV", "NV P.M", "IN 1", "VA 0<=EV<=9", "V1 ???",
                             "RV INCORRECT", "NV P.K", "IN == 4", "VA ==", "V1 ???", "RV INCORRECT", "DT not measured",
                             "VI 0", "EI 0", "IC 0"}));
  ReportNode* s = r.service();
  s->tests_run = h->tests_run = 1;
  s->tests_incorrect = h->tests_incorrect = 1;
  s->all_correct = false;
  s->families = {{fe_name_intern("nominal"), 1}};
  ReportNode false_test;
  false_test.kind = FALSE_TEST;
  false_test.name = fe_name_intern("FIRST");
  s->incorrect_tests = {&false_test};
  h->at_end = true;
  r.image->image(h);
  EXPECT_EQ(r.take(), (Lines{"DB", "NS RUN", "TE 1", "TF nominal 1", "TV 0", "TC 0", "TI 1", "RS INCORRECT", "LI FIRST",
                             "BG", "TE 1", "TV 0", "TC 0", "TI 1"}));
  EXPECT_EQ(r.sink.codes, (std::vector<std::string>{"TEST_ERRO"}));
}

TEST(ReportImage, ServiceVerdictsAndTheResultsDate) {
  Rig r(kHead + "S1 the service text\nO1 A\nO2 B\n");
  r.tree.header->rio_date[1] = fe_name_intern("Mon Jan  5 10:00:00 2026");
  r.image->options = fe_name_intern("t rep -RA");
  r.image->image(r.tree.header);
  const Lines head = r.take();
  EXPECT_EQ(head[11], "DE Mon Jan  5 10:00:00 2026");
  EXPECT_EQ(head[13], "OP t rep -RA");
  r.service(0)->info = fe_name_intern("the service text");
  r.service(1)->tests_run = 2;
  r.service(1)->tests_correct = 2;
  r.tree.header->at_end = true;
  r.image->image(r.tree.header);
  const Lines end = r.take();
  EXPECT_EQ(end[6], "RS VIDE");
  EXPECT_EQ(end[12], "RS CORRECT");
  EXPECT_TRUE(r.sink.codes.empty());
}

TEST(ReportImage, QualifiedNamesCollapseRunsAndDurations) {
  Rig r(kHead + "O1 S\nT2 LOOP\nB3 1\n", false, 3);
  ReportNode* t = r.test();
  r.image->image(r.service());
  r.take();
  ResultNode* a = r.make(RIO_REPEAT);
  a->loop_value = 2;
  ResultNode* b = r.make(RIO_REPEAT);
  b->loop_value = 3;
  t->iterations = {a, b};
  t->at_end = false;
  r.image->image(t);
  EXPECT_STREQ(fe_name_text(t->qualified_name), "LOOP_2_3");
  EXPECT_TRUE(r.take().empty());

  // One correct run gathered, then an incorrect one.
  t->run = {fe_name_intern("LOOP_1")};
  t->correct = false;
  t->empty = false;
  t->duration[0] = 1.5;
  t->duration_unit = 1;
  t->at_end = true;
  r.image->image(t);
  Lines l = r.take();
  EXPECT_EQ(Lines(l.begin(), l.begin() + 4), (Lines{"NT LOOP_1 ", "RT CORRECT", "NT LOOP_2_3", "RT INCORRECT"}));
  EXPECT_EQ(l[l.size() - 4], "DT 1.500000 \xC2\xB5s");
  EXPECT_TRUE(t->run.empty());

  // Three correct runs closed by a fourth correct run.
  t->run = {fe_name_intern("LOOP_1"), fe_name_intern("LOOP_2"), fe_name_intern("LOOP_3")};
  t->correct = true;
  r.image->image(t);
  l = r.take();
  EXPECT_EQ(l[0], "NT LOOP_1 .. LOOP_2_3 (4)");
  EXPECT_EQ(l[1], "RT CORRECT");
  // A correct test under a report form of 2 and above shows no element.
  EXPECT_EQ(l[3], "DT 1.500000 \xC2\xB5s");
}

TEST(ReportImage, DurationUnitsOfTheComparedResults) {
  Rig r(kHead + "O1 S\nT2 T\n", true);
  ReportNode* t = r.test();
  r.image->image(r.service());
  r.take();
  t->duration[0] = 2;
  t->duration[1] = 3;
  t->duration_unit = 4;
  r.run(t);
  const Lines l = r.take();
  EXPECT_EQ(Lines(l.end() - 5, l.end() - 3), (Lines{"DT 2.000000 ns", "DT 3.000000 ???"}));
}

TEST(ReportImage, TestWithoutResultsIsIncorrect) {
  Rig r(kHead + "O1 S\nT2 T\n");
  r.image->image(r.service());
  r.take();
  r.image->no_results = true;
  r.run(r.test());
  const Lines l = r.take();
  EXPECT_EQ(Lines(l.begin(), l.begin() + 3), (Lines{"NT T", "RT INCORRECT", "AT T"}));
  EXPECT_FALSE(r.test()->correct);
}

// A variable with results set by hand.
struct Terminal : Rig {
  ReportNode* v;
  ResultNode* node;
  explicit Terminal(bool compare = false, int form = 0, int type = 1, const std::string& line = "0_INIT 1 0_EV 2")
      : Rig(kHead + "O1 S\nT2 T\nB3 1\nV1 1 1 1 0_LINE -1 0 0_NAME P.X " + line + "\n", compare, form) {
    v = test()->children.at(0)->variables.at(0);
    node = make(RIO_TERMINAL, type);
    v->value_tree = node;
    v->not_evaluated = false;
  }
  void set(int run, const char* obtained, bool correct, const char* expected = nullptr,
           const char* maximum = nullptr) {
    ResultNode::Run& h = node->run[run];
    h.flags = kResultPresent | (correct ? kResultCorrect : 0);
    h.obtained = obtained ? fe_name_intern(obtained) : nullptr;
    h.expected = expected ? fe_name_intern(expected) : nullptr;
    h.expected_max = maximum ? fe_name_intern(maximum) : nullptr;
  }
  Lines variable() {
    take();
    image->image(v);
    return take();
  }
};

TEST(ReportImageValues, TerminalLines) {
  Terminal t;
  t.set(0, "2", true);
  EXPECT_EQ(t.variable(), (Lines{"NV P.X", "IN 1", "VA 2", "V1 2", "RV CORRECT"}));
  t.set(0, "5", false, "1", "10");
  t.node->run[0].init = fe_name_intern("4");
  EXPECT_EQ(t.variable(), (Lines{"NV P.X", "IN 4", "VA 1<=EV<=10", "V1 5", "RV INCORRECT"}));
  t.set(0, "5", false, "7", "7");
  EXPECT_EQ(t.variable(), (Lines{"NV P.X", "IN 4", "VA 7", "V1 5", "RV INCORRECT"}));
  // Nothing reported: the description's values and no verdict line of its own.
  t.node->run[0] = {};
  EXPECT_TRUE(t.variable().empty());
  t.v->not_evaluated = true;
  EXPECT_EQ(t.variable(), (Lines{"NV P.X", "IN 1", "VA 2", "V1 ???", "RV INCORRECT"}));
}

TEST(ReportImageValues, ComparedResultsAndTheErrorForm) {
  Terminal t(true);
  t.set(0, "2", true);
  t.set(1, "3", false);
  EXPECT_EQ(t.variable(), (Lines{"NV P.X", "IN 1", "VA 2", "V1 2", "V2 3", "RV INCORRECT"}));
  t.node->run[1] = {};
  EXPECT_EQ(t.variable(), (Lines{"NV P.X", "IN 1", "VA 2", "V1 2", "RV CORRECT"}));

  Terminal e(false, 4);
  e.set(0, "2", true);
  EXPECT_TRUE(e.variable().empty());
  e.set(0, "3", false);
  EXPECT_EQ(e.variable(), (Lines{"NV P.X", "IN 1", "VA 2", "V1 3", "RV INCORRECT"}));
}

TEST(ReportImageValues, CommentsAfterTheValue) {
  Terminal t;
  t.set(0, "2", true);
  ResultNode* c = t.make(RIO_COMMENT);
  c->text = fe_name_intern("a note");
  t.node->run[0].attached = {c};
  EXPECT_EQ(t.variable(), (Lines{"NV P.X", "IN 1", "VA 2", "V1 2", "RV CORRECT", "CO a note"}));
}

struct ValueCase {
  const char* name;
  int type;
  const char* obtained;
  const char* shown;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ReportImageDisplay : public testing::TestWithParam<ValueCase> {};

TEST_P(ReportImageDisplay, ShowsTheValue) {
  Terminal t(false, 0, GetParam().type);
  t.set(0, GetParam().obtained, true);
  EXPECT_EQ(t.variable().at(3), std::string("V1 ") + GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReportImageDisplay,
    testing::Values(ValueCase{"Literal", 2, "1", "GREEN"}, ValueCase{"AfterLast", 2, "3", "Illegal value after BLUE"},
                    ValueCase{"BeforeFirst", 2, "-1", "Illegal value before RED"},
                    ValueCase{"Between", 2, "-2", "Illegal value between RED and GREEN"},
                    ValueCase{"AfterByNegative", 2, "-4", "Illegal value after BLUE"},
                    ValueCase{"Derived", 7, "2", "BLUE"}, ValueCase{"NotDigits", 2, "GREEN", "GREEN"},
                    ValueCase{"Character", 3, "65", "'A'"}, ValueCase{"Control", 3, "10", "Character'val(10)"},
                    ValueCase{"CharacterText", 3, "'x'", "'x'"}, ValueCase{"Integer", 1, "65", "65"},
                    ValueCase{"Boolean", 4, "TRUE", "TRUE"}));

TEST(ReportImageValues, TrimsRangeConstraintsAndSelectsFields) {
  EXPECT_EQ(ReportImage::trim_constraint("TAB(1..10)"), "TAB");
  EXPECT_EQ(ReportImage::trim_constraint("M(1..3)(1..4)"), "M");
  EXPECT_EQ(ReportImage::trim_constraint("F(X)"), "F(X)");
  EXPECT_EQ(ReportImage::trim_constraint("G(1..2)(X)"), "G(1..2)(X)");
  EXPECT_EQ(ReportImage::trim_constraint("broken)"), "broken)");
  EXPECT_EQ(ReportImage::select_field("a 0_SEP b 0_SEP c", 3), "c");
  EXPECT_EQ(ReportImage::select_field("a 0_SEP b 0_SEP c", 5), "c");
  EXPECT_EQ(ReportImage::select_field("a 0_SEP b 0_SEP c", 0), "c");
  EXPECT_EQ(ReportImage::select_field("a 0_SEP b", 1), "a");
  EXPECT_EQ(ReportImage::select_field("alone", 2), "alone");
}

TEST(ReportImageValues, MultipleValuesFollowTheIterationOfTheRun) {
  Rig r(kHead + "O1 S\nT2 T\nB3 1\nR4 0_INIT 1 0_NO 0_EV 1 3\n"
                "V1 1 1 1 0_LINE -1 0 0_NAME P.X 0_INIT 4 0_SEP 5 0_SEP 6 0_EV 7 0_SEP 8 0_SEP 9\n");
  ReportNode* v = r.test()->children.at(0)->variables.at(0);
  ResultNode* loop = r.make(RIO_REPEAT);
  loop->loop_key = 1;
  loop->loop_value = 5;
  r.test()->iterations = {loop};
  r.image->image(r.test());
  r.take();
  r.image->image(v);
  EXPECT_EQ(r.take(), (Lines{"NV P.X", "IN 6", "VA 9", "V1 ???", "RV INCORRECT"}));
}

TEST(ReportImageValues, ArrayOfRecordsNamesElementsAndShowsItsOwnLine) {
  Rig r(kHead + "O1 S\nT2 T\nB3 1\nV1 1 1 6 0_LINE -1 0 0_NAME P.A(1..5,'a'..'z') 0_INIT 0_NO 0_EV 0_NO\n");
  ReportNode* v = r.test()->children.at(0)->variables.at(0);
  ResultNode* array = r.make(RIO_ARRAY_DESC, 6);
  array->dimension_count = 2;
  ResultNode* element = r.make(RIO_ARRAY_ELEM, 5);
  element->parent = array;
  element->present = true;
  element->indices = {2, 'a'};
  ResultNode* record = r.make(RIO_RECORD, 5);
  record->parent = element;
  element->element_value = record;
  ResultNode* value = r.make(RIO_TERMINAL);
  value->type = r.tree.ddt.types.at(5)->components;  // VALUE
  value->parent = record;
  ResultNode* valid = r.make(RIO_TERMINAL);
  valid->type = r.tree.ddt.types.at(5)->components->next;  // VALID
  valid->parent = record;
  record->components = {value, valid};
  array->elements = {element};
  valid->run[0].flags = kResultPresent;
  valid->run[0].obtained = fe_name_intern("FALSE");
  v->value_tree = array;
  v->not_evaluated = false;
  r.image->image(v);
  EXPECT_EQ(r.take(), (Lines{"NV P.A(2,'a').VALID", "IN ==", "VA ==", "V1 FALSE", "RV INCORRECT",
                             "NV P.A(1..5,'a'..'z')", "IN ==", "VA ==", "V1 BAD", "RV INCORRECT"}));
  EXPECT_TRUE(array->show_indices);
  // Judged whole by the results: correct, though an element failed.
  array->whole_ok[0] = true;
  r.image->image(v);
  const Lines l = r.take();
  EXPECT_EQ(Lines(l.end() - 2, l.end()), (Lines{"V1 OK", "RV CORRECT"}));
}

TEST(ReportImageValues, RecordJudgedWholeHasItsOwnLine) {
  Rig r(kHead + "O1 S\nT2 T\nB3 1\nV1 1 1 5 0_LINE -1 0 0_NAME P.R 0_INIT (0, False) 0_EV (1, True)\n");
  ReportNode* v = r.test()->children.at(0)->variables.at(0);
  ResultNode* record = r.make(RIO_RECORD, 5);
  ResultNode* value = r.make(RIO_TERMINAL);
  value->type = r.tree.ddt.types.at(5)->components;
  value->parent = record;
  record->components = {value};
  record->whole_ok[0] = true;
  v->value_tree = record;
  v->not_evaluated = false;
  r.image->image(v);
  EXPECT_EQ(r.take(), (Lines{"NV P.R", "IN (0, False)", "VA (1, True)", "V1 OK", "RV CORRECT"}));
  // Judged BAD: the failing component, then the record.
  record->whole_ok[0] = false;
  value->run[0].flags = kResultPresent;
  value->run[0].obtained = fe_name_intern("3");
  r.image->image(v);
  EXPECT_EQ(r.take(), (Lines{"NV P.R.VALUE", "IN (0, False)", "VA (1, True)", "V1 3", "RV INCORRECT", "NV P.R",
                             "IN (0, False)", "VA (1, True)", "V1 BAD", "RV INCORRECT"}));
}

struct ExceptionCase {
  const char* name;
  bool compare;
  int code, code1, code2;
  Lines lines;
};
void PrintTo(const ExceptionCase& c, std::ostream* os) { *os << c.name; }

class ReportImageExceptions : public testing::TestWithParam<ExceptionCase> {};

TEST_P(ReportImageExceptions, WritesTheExpectedOrUnexpectedException) {
  const ExceptionCase& c = GetParam();
  Rig r(kHead + "O1 S\nT2 T\nB3 1\n", c.compare);
  ReportNode* e = r.test()->children.at(0);
  ResultNode* x = r.make(RIO_EXCEPTION);
  x->code = c.code;
  x->code1 = c.code1;
  x->code2 = c.code2;
  e->exceptions = {x};
  r.image->image(e);
  const Lines l = r.take();
  EXPECT_EQ(Lines(l.begin() + 1, l.end()), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReportImageExceptions,
    testing::Values(
        ExceptionCase{"Raised", false, 6, 6, -1,
                      {"NV <Expected exception expected exception realised>", "IN", "VA <Raised>", "V1 <Raised>",
                       "RV CORRECT"}},
        ExceptionCase{"NotRaised", false, 6, 5, -1,
                      {"NV <Expected exception expected exception realised>", "IN", "VA <Raised>",
                       "V1 <Not raised>", "RV INCORRECT"}},
        ExceptionCase{"RaisedThenUnreported", true, 6, 6, -1,
                      {"NV <Expected exception expected exception realised>", "IN", "VA <Raised>", "V1 <Raised>",
                       "V2 ???", "RV CORRECT"}},
        ExceptionCase{"UnreportedThenRaised", true, 6, -1, 6,
                      {"NV <Expected exception expected exception realised>", "IN", "VA <Raised>", "V1 ???",
                       "V2 <Raised>", "RV CORRECT"}},
        ExceptionCase{"Unknown", false, 6, -1, -1,
                      {"NV <Expected exception expected exception realised>", "IN", "VA <Raised>", "V1 ???-1",
                       "V2 ???-1", "RV INCORRECT"}},
        ExceptionCase{"UnexpectedInSecond", true, 2, -1, 2,
                      {"NV <Unexpected user code exception>", "IN", "VA <NOT Raised>", "V2 <Raised>",
                       "RV INCORRECT"}},
        ExceptionCase{"UnknownCode", false, 12, 12, -1,
                      {"NV <Unexpected unknown exception'12'>", "IN", "VA <NOT Raised>", "V1 <Raised>",
                       "RV INCORRECT"}}));

TEST(ReportImageStubs, CountsCallsAndParametersInReverseOrderOfTheStubs) {
  Rig r("E97 42\nE99 t.ddt\nO1 S\nT2 T\nB3 1\n");
  // The stub description is read from its own text.
  ASSERT_FALSE(r.image == nullptr);
  TdcReader reader(r.tree, r.sink);
  ASSERT_FALSE(reader.read_stubs("E97 42\nE13 5 6\nM1 PROCEDURE LOG(INTEGER)\nV1 1 0_NAME Code\nM0\n"
                                 "M2 FUNCTION SCALE(INTEGER) RETURN INTEGER\nV1 1 0_NAME X\nV2 1 0_NAME Scale'Result\nM0\n")
                   .has_value());
  ASSERT_EQ(r.tree.stubs.size(), 2u);
  StubBlock block;
  block.used = true;
  block.entries.resize(2);
  block.entries[0].expected_calls[0] = -1;
  block.entries[0].count[0] = 3;
  block.entries[1].expected_calls[0] = 1;
  block.entries[1].count[0] = 2;
  block.entries[1].ok[0] = false;
  ReportNode call;
  call.kind = STUBCAL;
  call.call_number = 1;
  ResultNode* result = r.make(RIO_TERMINAL, 1);
  result->number = 2;
  result->run[0].flags = kResultPresent | kResultCorrect;
  result->run[0].obtained = fe_name_intern("6");
  result->run[0].expected = fe_name_intern("6");
  ResultNode* beyond = r.make(RIO_TERMINAL, 1);
  beyond->number = 3;
  beyond->run[0] = result->run[0];
  call.values = {result, beyond};
  block.entries[1].calls = {&call};
  r.tree.stub_calls = {block};
  r.image->image(r.test()->children.at(0));
  EXPECT_EQ(r.take(), (Lines{"NB 1", "FP3 5 6", "MN FUNCTION SCALE(INTEGER) RETURN INTEGER", "VA 1", "V1 2",
                             "RV INCORRECT", "MC 1", "MP Scale'Result", "VA 6", "V1 6", "RV CORRECT", "FP3 5 6",
                             "MN PROCEDURE LOG(INTEGER)", "VA any", "V1 3", "RV CORRECT"}));
  // An element without stub calls writes no stub line.
  r.tree.stub_calls.clear();
  r.image->image(r.test()->children.at(0));
  EXPECT_EQ(r.take(), (Lines{"NB 1"}));
}

TEST(ReportImage, HandedBackNodesAreReportedAndSkipped) {
  Rig r(kHead + "O1 S\nT2 T\nB3 1\nV1 1 1 1 0_LINE -1 0 0_NAME P.X 0_INIT 1 0_EV 2\n");
  ReportNode freed;
  freed.kind = FREEDR;
  r.image->image(&freed);
  ReportNode* v = r.test()->children.at(0)->variables.at(0);
  v->value_tree = r.make(RIO_FREED);
  v->not_evaluated = false;
  r.image->image(v);
  EXPECT_TRUE(r.take().empty());
  EXPECT_EQ(r.sink.codes, (std::vector<std::string>{"INTERNERR report_image_FREEDR", "INTERNERR report_image_RIO_FREED"}));
}

}  // namespace
}  // namespace postproada
