// Tests of the components of dvspostpro: the line reader, the record
// lists, the code tables, the description reader, file naming, the column
// engine and the report data writer.
#include "reports/system/codes.h"
#include "reports/system/diag.h"
#include "reports/system/postpro.h"
#include "reports/system/rod.h"
#include "reports/system/rotext.h"
#include "reports/system/scan.h"
#include "reports/system/symtab.h"
#include "reports/system/tdcread.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace dvspost;

namespace {

std::string temp_file(const std::string& text) {
  static int n = 0;
  const std::string name = "/tmp/dvspostpro_test_" + std::to_string(::getpid()) + "_" + std::to_string(n++);
  std::ofstream(name, std::ios::binary) << text;
  return name;
}

std::string slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Messages reported while a test runs.
struct Notes {
  std::vector<std::string> lines;
  Notes() {
    set_message_sink([this](const Message& m) { lines.push_back(m.code + " " + m.a.toStdString()); });
  }
  ~Notes() { set_message_sink(nullptr); }
};

// The records of a file as "code number value|value", header first.
std::vector<std::string> scan_all(const std::string& text) {
  const std::string name = temp_file(text);
  std::vector<std::string> out;
  ScanFile f(name);
  ScanRecord r;
  if (text.rfind("DRAVO", 0) == 0 && f.header(r)) out.push_back("HEADER " + std::to_string(r.values.size()));
  while (f.next(r)) {
    std::string line = r.code + " " + r.number;
    for (std::size_t i = 0; i < r.values.size(); ++i) line += (i ? "|" : " ") + r.values[i];
    out.push_back(line);
  }
  std::remove(name.c_str());
  return out;
}

struct ScanCase {
  const char* name;
  const char* text;
  std::vector<std::string> records;
  std::size_t notes;
};

class LineReader : public ::testing::TestWithParam<ScanCase> {};

TEST_P(LineReader, ReadsTheRecordsAndReportsEachDroppedLine) {
  Notes notes;
  const ScanCase& c = GetParam();
  EXPECT_EQ(scan_all(c.text), c.records);
  EXPECT_EQ(notes.lines.size(), c.notes) << (notes.lines.empty() ? "" : notes.lines[0]);
}

const char kHead[] = "DRAVO Gravenel \"v2.6a\", \"g\", \"RIO file\", \"s\"\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, LineReader,
    ::testing::Values(
        ScanCase{"plain", "DRAVO Gravenel \"v2.6a\", ?, \"RIO file\", \"s\"\na1 \"x\", ?\nsd22\n",
                 {"HEADER 4", "a 1 x|?", "sd 22"}, 0},
        ScanCase{"doubled quotes", "a1 \"say \"\"hi\"\"\"\n", {"a 1 say \"hi\""}, 0},
        ScanCase{"empty line keeps the next record", "a1 \"x\"\n\nb2\nc3\n", {"a 1 x", "b 2", "c 3"}, 0},
        ScanCase{"unquoted value at the end of a line", "a1 \"x\", 5\nb2\n", {"a 1 x", "b 2"}, 1},
        ScanCase{"blank before the code", " a1 \"x\"\nb2\n", {"b 2"}, 1},
        ScanCase{"tab after the number", "a1\t\"x\"\nb2\n", {"b 2"}, 1},
        ScanCase{"three letters", "abc1\nb2\n", {"b 2"}, 1},
        ScanCase{"string broken by a line end", "a1 \"x\nb2\n", {"b 2"}, 1},
        ScanCase{"last line without line break", "a1\nb2 \"x\"", {"a 1"}, 1},
        ScanCase{"twenty values", "a1 \"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",\"12\",\"13\",\"14\",\"15\",\"16\",\"17\",\"18\",\"19\",\"20\"\n",
                 {"a 1 1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20"}, 0},
        ScanCase{"twenty-one values", "a1 \"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",\"12\",\"13\",\"14\",\"15\",\"16\",\"17\",\"18\",\"19\",\"20\",\"21\"\nb2\n",
                 {"b 2"}, 1}),
    [](const ::testing::TestParamInfo<ScanCase>& i) {
      std::string n = i.param.name;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(LineReader, EachFileStartsAtALineStart) {
  // A description without a final line break must not hide the header of the next file.
  const std::string a = temp_file("DRAVO Gravenel \"v2.6a\", \"g\", \"TDC file\", \"s\"\nA1 \"x\"");
  const std::string b = temp_file(kHead);
  Notes notes;
  {
    ScanFile first(a);
    ScanRecord r;
    ASSERT_TRUE(first.header(r));
    EXPECT_FALSE(first.next(r));
  }
  ScanFile second(b);
  ScanRecord r;
  EXPECT_TRUE(second.header(r));
  EXPECT_EQ(r.values.size(), 4u);
  std::remove(a.c_str());
  std::remove(b.c_str());
}

TEST(LineReader, ReadsATokenOfAnyLength) {
  const std::string big(10000, 'v');
  EXPECT_EQ(scan_all("m1 \"" + big + "\"\n"), std::vector<std::string>{"m 1 " + big});
}

TEST(LineReader, StopsWithCannotOpenOnAMissingFile) {
  try {
    ScanFile f("/nonexistent/x.rio");
    FAIL();
  } catch (const Stop& s) {
    EXPECT_EQ(s.message.code, "CANNOTOPN");
  }
}

RecSymbol* sym(const char* code, int number, std::vector<std::string> values = {}) {
  auto* s = new RecSymbol;
  s->code = code;
  s->number = number;
  s->values = std::move(values);
  return s;
}

TEST(RecordList, ValuePositionsZeroAndOneAreTheFirst) {
  std::unique_ptr<RecSymbol> s(sym("a", 1, {"x", "y"}));
  EXPECT_EQ(*s->value(0), "x");
  EXPECT_EQ(*s->value(1), "x");
  EXPECT_EQ(s->value(3), nullptr);
  EXPECT_EQ(s->field(3), "??");
  EXPECT_THROW(s->field(0), Stop);
}

TEST(RecordList, FindStartsAtTheCursor) {
  RecSymList l;
  l.append(sym("a", 1));
  l.append(sym("b", 2));
  l.append(sym("c", 3));
  l.last();
  EXPECT_EQ(l.find_number(1), nullptr);
  l.first();
  EXPECT_EQ(l.find_number(2)->code, "b");
}

TEST(RecordList, InsertAndRemoveKeepHeadAndTail) {
  RecSymList l;
  l.append(sym("a", 1));
  l.remove(l.head());
  EXPECT_EQ(l.head(), nullptr);
  EXPECT_EQ(l.tail(), nullptr);
  EXPECT_EQ(l.current(), nullptr);
  l.append(sym("b", 2));
  l.last();
  l.insert_after(sym("c", 3));
  EXPECT_EQ(l.tail()->code, "c");
  l.first();
  l.insert_before(sym("a", 1));
  EXPECT_EQ(l.head()->code, "a");
  l.remove_range(l.head()->next, l.tail());
  EXPECT_EQ(l.size(), 1u);
}

TEST(CodeTables, TellOpeningFromClosingRecords) {
  std::unique_ptr<RecSymbol> A(sym("A", 1, {"f", "x", "1", "2"})), a(sym("a", 1, {"3", "?"})),
      ab(sym("Ab", 1)), p(sym("p", 1, {"a", "3"})), z1(sym("z", 1, {"1", "?"})),
      zq(sym("z", 1, {"?", "4"})), S(sym("S", 1, {"?", "f", "?", "?", "1", "2"}));
  EXPECT_TRUE(codgest_is(A.get(), "a"));
  EXPECT_TRUE(codgest_is(a.get(), "a"));
  EXPECT_FALSE(codgest_is(ab.get(), "a"));
  EXPECT_EQ(codgest_lookup("s", 1), nullptr);
  EXPECT_EQ(codgest_lookup("x", 2)->field_count, 2);
  EXPECT_FALSE(codgest_is_opening(p.get()));
  EXPECT_FALSE(codgest_is_opening(z1.get()));
  EXPECT_TRUE(codgest_is_opening(zq.get()));
  EXPECT_TRUE(codgest_is_opening(a.get()));
  EXPECT_FALSE(codgest_is_opening(S.get()));
}

const char kTdcHead[] = "DRAVO Gravenel \"v2.6a\", \"DVS_C++\", \"TDC file\", \"s 1\"\n";

TEST(DescriptionReader, LinksEveryRecordToItsScope) {
  std::string text = kTdcHead;
  text += "A12 \"f\", \"f()\", \"1\", \"2\"\n";
  for (int n = 13; n < 20; ++n) text += "C" + std::to_string(n) + " \"c\", \"1\", \"2\"\n";
  text += "ZZ5 \"ignored\"\nA20 ?, ?, \"1\", \"2\"\n";
  const std::string name = temp_file(text);
  std::string generator;
  auto list = tdc_read(name, generator);
  EXPECT_EQ(generator, "DVS_C++");
  EXPECT_EQ(list->size(), 10u);
  const RecSymbol* open = list->head()->next;
  const RecSymbol* close = list->tail();
  EXPECT_EQ(open->endScope, close);
  EXPECT_EQ(close->beginScope, open);
  for (const RecSymbol* r = open->next; r != close; r = r->next) {
    EXPECT_EQ(r->beginScope, open);
    EXPECT_EQ(r->endScope, close);
  }
  std::remove(name.c_str());
}

std::string stop_code(const std::string& text) {
  const std::string name = temp_file(text);
  std::string generator;
  try {
    tdc_read(name, generator);
  } catch (const Stop& s) {
    std::remove(name.c_str());
    return s.message.code;
  }
  std::remove(name.c_str());
  return "";
}

TEST(DescriptionReader, RefusesBadHeadersAndScopes) {
  EXPECT_EQ(stop_code("DRAVO Gravenel \"v2.6a\", \"g\", \"RIO file\", \"s\"\n"), "NOTDCFILE");
  EXPECT_EQ(stop_code("DRAVO Gravenel \"v2.5\", \"g\", \"TDC file\", \"s\"\n"), "TDCBADVER");
  EXPECT_EQ(stop_code(std::string(kTdcHead) + "K1 ?, \"1\", \"2\"\n"), "BADPARAMS");
  std::string nested = kTdcHead;
  for (int i = 1; i <= 69; ++i) nested += "K" + std::to_string(i) + " \"k\", \"1\", \"2\"\n";
  EXPECT_EQ(stop_code(nested), "");
  EXPECT_EQ(stop_code(nested + "K70 \"k\", \"1\", \"2\"\n"), "ERRINTERN");
}

struct NameCase {
  const char *rio, *result, *tdc, *want_result, *want_tdc, *want_ro, *want_rod;
};

TEST(FileNames, AreDerivedFromTheTwoParameters) {
  const NameCase cases[] = {
      {"run1", "rep", "", "run1.rio", "run1.tdc", "rep.ro", "rep.rod"},
      {"run1.out", "rep.txt", "", "run1.out", "run1.tdc", "rep.txt", "rep.rod"},
      {"dir.x/run1", "rep", "", "dir.x/run1.rio", "dir.x/run1.tdc", "rep.ro", "rep.rod"},
      {"run1", "rep", "other.tdc", "run1.rio", "other.tdc", "rep.ro", "rep.rod"},
      {".hidden", "d/.r", "", ".hidden", ".tdc", "d/.r", "d/.rod"},
  };
  for (const NameCase& c : cases) {
    const FileNames n = derive_file_names(c.rio, c.result, c.tdc);
    EXPECT_EQ(n.result, c.want_result) << c.rio;
    EXPECT_EQ(n.tdc, c.want_tdc) << c.rio;
    EXPECT_EQ(n.report, c.want_ro) << c.rio;
    EXPECT_EQ(n.data, c.want_rod) << c.rio;
  }
}

TEST(ColumnEngine, CutsAlignsAndExpandsTabs) {
  const TextAttr left{768, 3, ' ', -1}, centre{256, 3, ' ', -1}, right{512, 3, '-', -1};
  EXPECT_EQ(cut_text("one two three", 8, 0, left), (std::vector<std::string>{"one two ", "three   "}));
  EXPECT_EQ(cut_text("ab", 5, 0, centre), std::vector<std::string>{" ab  "});
  EXPECT_EQ(cut_text("ab", 5, 0, right), std::vector<std::string>{"---ab"});
  EXPECT_EQ(cut_text("\nx\n", 3, 0, left), (std::vector<std::string>{"   ", "x  "}));
  EXPECT_EQ(cut_text("a\tb", 12, 2, left), std::vector<std::string>{"a     b     "});
  EXPECT_THROW(cut_text("x", 3, 0, TextAttr{100, 3, ' ', -1}), Stop);
  EXPECT_THROW(make_set({ColumnType{100}, ColumnType{60}}), Stop);
}

TEST(ReportData, QuotesFieldsAndWritesLinesOfAnyLength) {
  const std::string name = temp_file("");
  {
    RodWriter w;
    w.open(name);
    w.start("CO");
    w.field("say \"hi\"");
    w.field("");
    w.start("PT");
    w.field(std::string(6000, 'v'));
    w.close();
  }
  EXPECT_EQ(slurp(name), "CO \"say \"\"hi\"\"\" \"\" \nPT \"" + std::string(6000, 'v') + "\" \n");
  std::remove(name.c_str());
}

}  // namespace
