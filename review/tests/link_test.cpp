// The code-review linker without its program: object files written here as
// text, read into the link model, checked, and the findings, the report and
// the reader's messages looked at.
#include "capture.h"

#include "review/linkout.h"
#include "review/linkrun.h"
#include "review/ruleconf.h"
#include "review/xobread.h"

#include <cstdlib>
#include <tuple>
#include <vector>

namespace {

std::string pos(int file, int line, int row = 1) {
  return "<position filenum=\"" + std::to_string(file) + "\" line=\"" + std::to_string(line) + "\" row=\"" +
         std::to_string(row) + "\" />\n";
}

std::string object(const std::string& name, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XOBJ filename=\"" + name +
         "\" date=\"0\" command=\"revscan " + name + "\" >\n" + body + "</XOBJ>\n";
}

std::string source(const std::string& full, int number, const std::string& body, bool system = false) {
  return "<sourcefile filename=\"" + full + "\" fullname=\"" + full + "\" date=\"0\" cle=\"0\" " +
         (system ? "sysinclude=\"1\" " : "") + "filenum=\"" + std::to_string(number) + "\" >\n" + body +
         "</sourcefile>\n";
}

std::string define(const std::string& name, int file, int line, const char* storage = "extern") {
  return "<define name=\"" + name + "\" level=\"0\" storageclass=\"" + storage +
         "\" type=\"-10\" indirection=\"\" scope=\"0\" >\n" + pos(file, line) + "</define>\n";
}

std::string function(const std::string& name, int file, int line, const std::string& body,
                     const char* storage = "extern") {
  return "<function name=\"" + name + "\" fulldef=\"\" storageclass=\"" + storage + "\" >\n" + pos(file, line) +
         body + pos(file, line + 1) + "</function>\n";
}

std::string call(const std::string& name, int file, int declared, int line) {
  return "<reference mode=\"Call\" >\n<object name=\"" + name + "\" mode=\"Call\">\n" + pos(file, declared) +
         "</object>\n" + pos(file, line, 5) + "</reference>\n";
}

std::string trap(const std::string& rule, int file, int line, const std::string& param = "x") {
  return "<trap name=\"" + rule + "\" param=\"" + param + "\" >\n" + pos(file, line) + "</trap>\n";
}

// A finding as the tests compare it: rule, file name, line, parameter.
using Seen = std::tuple<int, std::string, int, std::string>;

class LinkTest : public ReviewFixture {
protected:
  void SetUp() override {
    ReviewFixture::SetUp();
    link_model_reset();
  }

  void configure(const std::string& rules) {
    ASSERT_EQ(read_rule_config_text("rules.xml", "<?xml version=\"1.0\"?>\n<group label=\"g\">\n" + rules +
                                                     "</group>\n"),
              RuleConfigStatus::read);
  }

  void read(const std::vector<std::string>& objects, ReportWriter* report = nullptr) {
    rule_apply_default_params();
    int n = 0;
    for (const std::string& text : objects)
      EXPECT_EQ(xob_read_text("o" + std::to_string(++n) + ".xob", text, report), XobReadStatus::read) << out;
  }

  // The link checks of a run, -TEST off unless asked.
  void link(bool test = false) {
    for (XobNode* o : link_model().objects) calltree_walk(o);
    if (test) return;
    check_undefined_declarations();
    for (XobNode* o : link_model().objects) tree_visit(o, check_not_called);
  }

  std::vector<Seen> findings(std::initializer_list<int> rules = {}) {
    std::vector<Seen> seen;
    for (const auto& [key, e] : link_model().findings) {
      if (e.kind != FINDING) continue;
      if (rules.size() && std::find(rules.begin(), rules.end(), e.rule) == rules.end()) continue;
      seen.emplace_back(e.rule, name_text(file_full_name(e.place.file)), e.place.line, name_text(e.text));
    }
    return seen;
  }
};

TEST_F(LinkTest, SimilarIdentifiersAreFoundAcrossObjectFiles) {
  const std::string a31 = std::string(31, 'a');
  struct Case {
    const char* what;
    std::string first, second;
    int rule;  // 0: no finding
  } cases[] = {
      {"31 equal characters", a31 + "x", a31 + "y", RULE_IDENT_LENGTH},
      {"30 characters differing in the last", std::string(29, 'b') + "x", std::string(29, 'b') + "y", 0},
      {"Il and l1", "Il", "l1", RULE_IDENT_CONFUSED},
      {"O0 and 0O", "O0", "0O", RULE_IDENT_CONFUSED},
      {"bufer and buffer", "bufer", "buffer", RULE_IDENT_REPEATED},
      {"one name declared again", "same", "same", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    link_model_reset();
    read({object("a", source("a.c", 1, define(c.first, 1, 3))), object("b", source("b.c", 1, define(c.second, 1, 7)))});
    const auto seen = findings({RULE_IDENT_LENGTH, RULE_IDENT_CONFUSED, RULE_IDENT_REPEATED});
    if (c.rule == 0) {
      EXPECT_TRUE(seen.empty());
    } else {
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(seen[0], Seen(c.rule, "b.c", 7, c.first + "#" + c.second));
    }
  }
}

TEST_F(LinkTest, AChainOfSimilarNamesNamesTheNewestEarlierOne) {
  read({object("a", source("a.c", 1, define("Al", 1, 1) + define("A1", 1, 2) + define("AI", 1, 3)))});
  EXPECT_EQ(findings({RULE_IDENT_CONFUSED}),
            (std::vector<Seen>{{RULE_IDENT_CONFUSED, "a.c", 2, "Al#A1"}, {RULE_IDENT_CONFUSED, "a.c", 3, "A1#AI"}}));
}

TEST_F(LinkTest, TheSignificantLengthComesFromTheConfiguration) {
  configure("<rule name=\"CRC_50_10\" label=\"LEN\" severity=\"2\" repeat=\"0\" param=\"8\"/>\n");
  read({object("a", source("a.c", 1, define("counter_a", 1, 1) + define("counter_b", 1, 2) + define("count", 1, 3)))});
  EXPECT_EQ(findings({RULE_IDENT_LENGTH}), (std::vector<Seen>{{RULE_IDENT_LENGTH, "a.c", 2, "counter_a#counter_b"}}));
}

TEST_F(LinkTest, NamesOfSystemHeadersGiveNoFindings) {
  // Within the system header nothing is found; a name of the source like one
  // of the header's is found at the source's place.
  const std::string header = source("/usr/include/s.h", 2, define("Il", 2, 1) + define("l1", 2, 2), true);
  read({object("a", source("a.c", 1, header + define("I1", 1, 4)))});
  EXPECT_EQ(findings(), (std::vector<Seen>{{RULE_IDENT_CONFUSED, "a.c", 4, "l1#I1"}}));
  EXPECT_EQ(link_model().analysed_files, 1);
}

TEST_F(LinkTest, ClashesAreJudgedByTheOwnersOfBothPlaces) {
  const std::string header = source("h.h", 2, define("g", 2, 1));
  struct Case {
    const char* what;
    std::vector<std::string> objects;
    std::vector<Seen> expected;
  } cases[] = {
      {"a header's definition read from two object files",
       {object("a", source("a.c", 1, header)), object("b", source("b.c", 1, header))}, {}},
      {"one global defined in two object files",
       {object("a", source("a.c", 1, define("g", 1, 2))), object("b", source("b.c", 1, define("g", 1, 5)))},
       {{RULE_SCOPE_CLASH, "b.c", 5, "g"}}},
      {"one global defined in two headers of one object file",
       {object("a", source("a.c", 1, source("h.h", 2, define("g", 2, 1)) + source("i.h", 3, define("g", 3, 1))))},
       {{RULE_DEFINE_CLASH, "i.h", 1, "g"}}},
      {"a local hiding a global",
       {object("a", source("a.c", 1, define("g", 1, 1) + function("f", 1, 2, define("g", 1, 3, "auto"))))},
       {{RULE_HIDES, "a.c", 3, "g"}}},
      {"two static functions of one name",
       {object("a", source("a.c", 1, function("s", 1, 1, "", "static"))),
        object("b", source("b.c", 1, function("s", 1, 1, "", "static")))},
       {{RULE_STATIC_CLASH, "b.c", 1, "s"}}},
      {"two external functions of one name",
       {object("a", source("a.c", 1, function("e", 1, 1, ""))), object("b", source("b.c", 1, function("e", 1, 1, "")))},
       {{RULE_SCOPE_CLASH, "b.c", 1, "e"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    link_model_reset();
    read(c.objects);
    EXPECT_EQ(findings({RULE_HIDES, RULE_STATIC_CLASH, RULE_SCOPE_CLASH, RULE_DEFINE_CLASH}), c.expected);
  }
}

TEST_F(LinkTest, ADeclarationWithoutDefinitionIsReportedUnlessTesting) {
  const std::string text = source("a.c", 1, "<declare name=\"ghost\" level=\"0\" storageclass=\"extern\" >\n" + pos(1, 2) +
                                                "</declare>\n" + "<declare name=\"kept\" level=\"0\" storageclass=\"extern\" >\n" +
                                                pos(1, 3) + "</declare>\n" + define("kept", 1, 9));
  read({object("a", text)});
  link(true);
  EXPECT_TRUE(findings({RULE_UNDEFINED}).empty());
  link();
  EXPECT_EQ(findings({RULE_UNDEFINED}), (std::vector<Seen>{{RULE_UNDEFINED, "a.c", 2, "ghost"}}));
}

TEST_F(LinkTest, CallTreesGiveRecursionAndNeverReferencedFindings) {
  // main (line 1) calls f (10); f calls g (20); g calls f; h (30) calls itself;
  // p (40) and q (50) call each other; u (60) is unused; r (70) is called
  // only from an initialiser outside any function.
  const std::string body =
      function("main", 1, 1, call("f", 1, 10, 1)) + function("f", 1, 10, call("g", 1, 20, 10)) +
      function("g", 1, 20, call("f", 1, 10, 20)) + function("h", 1, 30, call("h", 1, 30, 30)) +
      function("p", 1, 40, call("q", 1, 50, 40)) + function("q", 1, 50, call("p", 1, 40, 50)) +
      function("u", 1, 60, "") + function("r", 1, 70, "") + call("r", 1, 70, 80);
  read({object("a", source("a.c", 1, body))});
  link();
  EXPECT_EQ(findings({RULE_DIRECT_RECURSION, RULE_RECURSION, RULE_NEVER_CALLED}),
            (std::vector<Seen>{{RULE_RECURSION, "a.c", 10, "f#g"},
                               {RULE_RECURSION, "a.c", 20, "g#f"},
                               {RULE_DIRECT_RECURSION, "a.c", 30, "h"},
                               {RULE_RECURSION, "a.c", 40, "p#q"},
                               {RULE_RECURSION, "a.c", 50, "q#p"},
                               {RULE_NEVER_CALLED, "a.c", 60, "u"}}));
}

TEST_F(LinkTest, ACallOfAStaticFunctionThroughItsPrototypeFindsItsDefinition) {
  // s is declared at line 1, defined at line 2 and called at line 10 with
  // its prototype's place; t calls it too from another object file's own s.
  const std::string a = source("a.c", 1, function("s", 1, 2, "", "static") + function("main", 1, 9, call("s", 1, 1, 10)));
  read({object("a", a), object("b", source("b.c", 1, function("s", 1, 2, "", "static")))});
  link();
  EXPECT_EQ(findings({RULE_NEVER_CALLED}), (std::vector<Seen>{{RULE_NEVER_CALLED, "b.c", 2, "s"}}));
}

TEST_F(LinkTest, ACallReadBeforeItsDefinitionBecomesTheDefinition) {
  read({object("a", source("a.c", 1, function("main", 1, 1, call("later", 2, 5, 1)))),
        object("b", source("b.c", 2, function("later", 2, 5, "")))});
  link();
  EXPECT_TRUE(findings({RULE_NEVER_CALLED, RULE_SCOPE_CLASH, RULE_FUNCTION_CLASH}).empty());
}

TEST_F(LinkTest, RepeatsAndJustificationsShapeTheFindings) {
  configure("<rule name=\"CRC_140_20\" label=\"NO_EFFECT\" severity=\"1\" repeat=\"1\" errmsg=\"m\"/>\n");
  std::string body;
  for (int line = 1; line <= 5; ++line) body += trap("CRC_140_20", 1, line);
  body += trap("CRC_140_10", 1, 9) + trap("CRC_140_10", 1, 9) + trap("CRC_140_10", 1, 10) + trap("CRC_140_10", 1, 14);
  read({object("a", source("a.c", 1, body)), object("b", source("a.c", 1, trap("CRC_140_10", 1, 9)))});
  const auto seen = findings();
  ASSERT_EQ(seen.size(), 4u);  // one repeated finding, three places of CRC_140_10
  const FindingEntry& repeated = std::find_if(link_model().findings.begin(), link_model().findings.end(),
                                              [](const auto& p) { return p.second.rule == CRC_140_20; })->second;
  EXPECT_EQ(repeated.flag, 5);

  // A justification at line 10 covering 2 more lines: only the first finding
  // of its range unless "all"; the latest justification of the file wins.
  std::vector<FindingEntry*> list;
  auto make = [](int line, int rule) { FindingEntry f; f.place = Place{0, line, 1}; f.rule = rule; return f; };
  FindingEntry j;
  j.kind = JUSTIFICATION;
  j.rule = CRC_140_10;
  j.place = Place{0, 10, 0};
  j.lines = 2;
  list.push_back(&j);
  EXPECT_EQ(justification_find(list, make(9, CRC_140_10)), nullptr);
  EXPECT_EQ(justification_find(list, make(13, CRC_140_10)), nullptr);
  EXPECT_EQ(justification_find(list, make(11, CRC_140_20)), nullptr);
  EXPECT_EQ(justification_find(list, make(10, CRC_140_10)), &j);
  EXPECT_EQ(justification_find(list, make(12, CRC_140_10)), nullptr);
  j.flag = 1;
  EXPECT_EQ(justification_find(list, make(12, CRC_140_10)), &j);
  EXPECT_EQ(j.counter, 2);
}

TEST_F(LinkTest, UnknownElementsAreTracedAndDamagedOnesSkipped) {
  read({object("a", source("a.c", 1, "<note kind=\"x\"/>\n" + define("v", 1, 2)))});
  // Each marker with the token read when its symbol is reduced.
  EXPECT_EQ(out, ":<:  : <note \nOPTIDT : kind \nOPTSTR : x \n:/>: : /> \n");
  EXPECT_EQ(link_model().definitions.size(), 1u);

  out.clear();
  link_model_reset();
  // Attributes out of order, then a file number no object file uses: both
  // are syntax errors; the elements after them are read.
  const std::string bad = "<position line=\"1\" filenum=\"1\" row=\"1\" />\n" + define("after", 1, 3) +
                          "<define name=\"huge\" level=\"0\" storageclass=\"extern\" type=\"5000000\" indirection=\"\" >\n" +
                          pos(1, 4) + "</define>\n" + define("last", 1, 5);
  xob_read_text("bad.xob", object("bad", source("a.c", 1, bad)), nullptr);
  EXPECT_NE(out.find("error in xob file bad.xob line 4 !!! <position !!!"), std::string::npos) << out;
  EXPECT_NE(out.find("error in xob file bad.xob line 10 !!! </define> !!!"), std::string::npos) << out;
  std::vector<std::string> names;
  for (XobNode* d : link_model().definitions) names.push_back(name_text(d->name));
  EXPECT_EQ(names, (std::vector<std::string>{"after", "last"}));
}

TEST_F(LinkTest, ValuesAreUnescapedAndHaveNoLengthLimit) {
  const std::string name(40000, 'n');
  read({object("a", source("a&amp;b.c", 1, define(name, 1, 1) + define("x&lt;y", 1, 2)))});
  ASSERT_EQ(link_model().definitions.size(), 2u);
  EXPECT_EQ(name_text(link_model().definitions[0]->name), name);
  EXPECT_EQ(name_text(link_model().definitions[1]->name), "x<y");
  EXPECT_EQ(name_text(file_full_name(0)), "a&b.c");
}

TEST_F(LinkTest, TheParserTraceFollowsYydebug) {
  setenv("YYDEBUG", "1", 1);
  read({object("a", "")});
  unsetenv("YYDEBUG");
  EXPECT_NE(out.find("Shifting token"), std::string::npos) << out.substr(0, 200);
}

TEST_F(LinkTest, TheReportEscapesEveryTextAndKeepsCommentsWellFormed) {
  configure("<rule name=\"CRC_140_10\" label=\"A&lt;B\" errmsg=\"%name% &amp; %location%\" repeat=\"0\"/>\n");
  OutputFile file;
  const std::string path = ::testing::TempDir() + "r&d.crc";
  ASSERT_TRUE(file.open(path));
  ReportWriter w;
  w.out = &file;
  xrd_open(w, path);
  const std::string text = "<?xml version=\"1.0\"?>\n<XOBJ filename=\"a--b.xob\" date=\"0\" command=\"cc --std=c99 -\" >\n" +
                           source("s&amp;t.c", 1, trap("CRC_140_10", 1, 3, "&lt;x&gt;")) + "</XOBJ>\n";
  rule_apply_default_params();
  xob_read_text("a--b.xob", text, &w);
  report_generate(w, path, std::string("c--f&.xml"), "now");
  ASSERT_TRUE(file.commit());
  std::FILE* in = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(in);
  std::string report;
  for (int c; (c = std::fgetc(in)) != EOF;) report += char(c);
  std::fclose(in);
  std::remove(path.c_str());
  EXPECT_NE(report.find("<!-- xob: a- -b.xob \n"), std::string::npos);
  EXPECT_NE(report.find("   generate command : cc - -std=c99 - \n-->"), std::string::npos) << report.substr(0, 400);
  EXPECT_NE(report.find(">c--f&amp;.xml</CELL_TEXT>"), std::string::npos);
  EXPECT_NE(report.find("TAG=\"r&amp;d_crc\""), std::string::npos);
  EXPECT_NE(report.find("base=\"s&amp;t.c\""), std::string::npos);
  // A rule configured without severity (-1) is reported as an error.
  EXPECT_NE(report.find("<XROD:NODE name=\"A&lt;B\" type=\"Error g\" icone=\"svi_error.xpm\">"), std::string::npos);
  EXPECT_NE(report.find("<TEXT>Error: '&lt;x&gt;' &amp; </TEXT>"), std::string::npos) << report;
  EXPECT_NE(report.find("All rules are active"), std::string::npos);
  // No comment holds "--" before its end.
  for (std::size_t a = 0; (a = report.find("<!--", a)) != std::string::npos; a += 4) {
    const std::size_t end = report.find("-->", a + 4);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(report.substr(a + 4, end - a - 4).find("--"), std::string::npos);
  }
}

TEST(RevlinkCommandLine, ReportNamesAndWordsAreJudgedCarefully) {
  for (const char* refused : {"x.c", "x.C", "x.cc", "x.CPP", "d/x.h", "x.hpp", "x.HXX", "x.c++", "x.inl", "x.cxx"})
    EXPECT_TRUE(is_source_extension(refused)) << refused;
  for (const char* accepted : {"x.crc", "x.xrd", "x", "c.d/report", "x.cs", "x.pl"})
    EXPECT_FALSE(is_source_extension(accepted)) << accepted;
  EXPECT_EQ(revlink_split_word("a.xob\xC2\xA0" "b.xob"), (std::vector<std::string>{"a.xob", "b.xob"}));
  EXPECT_EQ(revlink_split_word("d\xC3\xA0.xob"), (std::vector<std::string>{"d\xC3\xA0.xob"}));
  EXPECT_EQ(perl_quote("it's a\\b $x @y"), "'it\\'s a\\\\b $x @y'");
  EXPECT_EQ(report_tag("dir/out.xrd"), "out_xrd");
  EXPECT_EQ(report_tag("C:\\r\\abc"), "abc");
}

}  // namespace
