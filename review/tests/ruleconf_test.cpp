// The rule configuration file: grammar, attributes, messages, line numbers.
#include "capture.h"

#include "review/ruleconf.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace {

class RuleConfiguration : public ReviewFixture {
protected:
  RuleConfigStatus read(const std::string& text) { return read_rule_config_text("r.xml", text); }
};

const char kDecl[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

TEST_F(RuleConfiguration, AppliesARuleWithItsGroupAsCategory) {
  EXPECT_EQ(read(std::string(kDecl) +
                 "<group label=\"Naming\">\n"
                 "  <rule name=\"CRC_50_10\" label=\"N1\" severity=\"1\" repeat=\"0\" "
                 "errmsg=\"Too long &amp; alike\" param=\"40\"/>\n"
                 "</group>\n"),
            RuleConfigStatus::read);
  const RuleEntry* e = rule_find("CRC_50_10");
  EXPECT_EQ(e->category, "Naming");
  EXPECT_EQ(e->label.value_or("?"), "N1");
  EXPECT_EQ(e->severity, 1);
  EXPECT_EQ(e->repeat, 0);
  EXPECT_EQ(e->message, "Too long &amp; alike");
  EXPECT_EQ(e->param.value_or("?"), "40");
  EXPECT_EQ(rule_link_name_length(), 40);
  EXPECT_EQ(out + err, "");
}

TEST_F(RuleConfiguration, GivesEachRuleTheLabelOfItsInnermostGroup) {
  EXPECT_EQ(read(std::string(kDecl) +
                 "<group label=\"Outer\"><group label=\"Inner\"><rule name=\"CRC_10_10\"/></group>"
                 "<rule name=\"CRC_10_11\"/></group>"),
            RuleConfigStatus::read);
  EXPECT_EQ(rule_category(CRC_10_10), "Inner");
  EXPECT_EQ(rule_category(CRC_10_11), "Outer");
}

TEST_F(RuleConfiguration, ClearsWhatARuleElementLeavesOut) {
  EXPECT_EQ(read(std::string(kDecl) + "<group label=\"G\"><rule name=\"CRC_200_100\"/></group>"),
            RuleConfigStatus::read);
  const RuleEntry* e = rule_entry(CRC_200_100);
  EXPECT_EQ(e->label.value_or("?"), "");
  EXPECT_EQ(e->message, "");
  EXPECT_EQ(e->severity, -1);
  EXPECT_EQ(e->repeat, -1);
  EXPECT_FALSE(e->param.has_value());  // the default comes later
  rule_apply_default_params();
  EXPECT_EQ(rule_param_lists_name("malloc", CRC_200_100), 1);
}

// Files read to their end or stopped, with what they print.
struct ConfigCase {
  const char* title;
  std::string text;
  RuleConfigStatus status;
  std::string out;
  std::string err;
  std::function<void()> check;
};

TEST_F(RuleConfiguration, ReadsOrRefusesEachForm) {
  const std::vector<ConfigCase> cases = {
      {"end tag in capitals and short end tag close groups",
       std::string(kDecl) + "<group label=\"A\"><group label=\"B\"></></GROUP>",
       RuleConfigStatus::read, "", "", nullptr},
      {"element names abbreviated",
       std::string(kDecl) + "<gr label=\"A\"><r name=\"CRC_10_10\" label=\"x\"/></g>",
       RuleConfigStatus::read, "", "", [] { EXPECT_EQ(rule_label(CRC_10_10), "x"); }},
      {"nested comments and unknown attributes are skipped",
       std::string(kDecl) +
           "<!-- one <!-- two --> still one -->\n<group version=\"2\" label=\"A\">"
           "<rule name=\"CRC_10_10\" version=\"3\" severity=\"0\"/></group>\n<!-- tail -->",
       RuleConfigStatus::read, "", "", [] { EXPECT_EQ(rule_severity(CRC_10_10), 0); }},
      {"repeated attributes keep their first value",
       std::string(kDecl) +
           "<group label=\"A\" label=\"B\"><rule name=\"CRC_10_10\" name=\"CRC_10_11\" "
           "severity=\"1\" severity=\"2\" label=\"x\" label=\"y\" errmsg=\"m\" errmsg=\"n\" "
           "repeat=\"4\" repeat=\"5\" param=\"p\" param=\"q\"/></group>",
       RuleConfigStatus::read, "",
       "LABEL option already set\nNAME option already set\nSEVERITY option already set\n"
       "LABEL option already set\nERRMSG option already set\nREPEAT option already set\n"
       "PARAM option already set\n",
       [] {
         EXPECT_EQ(rule_category(CRC_10_10), "A");
         EXPECT_EQ(rule_severity(CRC_10_10), 1);
         EXPECT_EQ(rule_repeat(CRC_10_10), 4);
         EXPECT_EQ(rule_label(CRC_10_10), "x");
         EXPECT_EQ(rule_entry(CRC_10_11)->configured, 0);
       }},
      {"unknown and repeated rules are told, reading goes on",
       std::string(kDecl) +
           "<group label=\"A\"><rule name=\"CRC_999_1\" severity=\"3\"/>"
           "<rule name=\"CRC_10_10\"/><rule name=\"CRC_10_10\" label=\"z\"/>"
           "<rule name=\"CRC_10_11\" label=\"w\"/></group>",
       RuleConfigStatus::read,
       "rule not found name:  CRC_999_1\n     label: \n     errmsg:\n     param: \n"
       "     severity:  3\n     repeat:   -1\n"
       "rule already set name:  CRC_10_10\n     label: z\n     errmsg:\n     param: \n"
       "     severity:  -1\n     repeat:   -1\n",
       "", [] { EXPECT_EQ(rule_label(CRC_10_11), "w"); }},
      {"numbers take their leading digits",
       std::string(kDecl) + "<group label=\"A\"><rule name=\"CRC_10_10\" severity=\"1x\" repeat=\"x\"/></group>",
       RuleConfigStatus::read, "", "",
       [] {
         EXPECT_EQ(rule_severity(CRC_10_10), 1);
         EXPECT_EQ(rule_repeat(CRC_10_10), 0);
       }},
      {"a syntax error on the third line stops there, earlier rules stay",
       std::string(kDecl) + "<group label=\"A\"><rule name=\"CRC_10_10\" label=\"kept\"/>\nhello\n"
                            "<rule name=\"CRC_10_11\" label=\"lost\"/></group>",
       RuleConfigStatus::syntax_error, "error in config file r.xml line 3 !!! hello !!!\n", "",
       [] {
         EXPECT_EQ(rule_label(CRC_10_10), "kept");
         EXPECT_EQ(rule_label(CRC_10_11), "CRC_10_11");
       }},
      {"a blank inside an end tag", std::string(kDecl) + "<group label=\"A\"></group >",
       RuleConfigStatus::syntax_error, "error in config file r.xml line 2 !!! </group !!!\n", "", nullptr},
      {"no declaration", "<group label=\"A\"></group>", RuleConfigStatus::syntax_error,
       "error in config file r.xml line 1 !!! <group !!!\n", "", nullptr},
      {"a start tag without attributes", std::string(kDecl) + "<group></group>",
       RuleConfigStatus::syntax_error, "error in config file r.xml line 2 !!! > !!!\n", "", nullptr},
      {"a rule attribute on a group", std::string(kDecl) + "<group name=\"CRC_10_10\"></group>",
       RuleConfigStatus::syntax_error, "error in config file r.xml line 2 !!! name !!!\n", "", nullptr},
      {"a rule with an end tag of its own",
       std::string(kDecl) + "<group label=\"A\"><rule name=\"CRC_10_10\"></rule></group>",
       RuleConfigStatus::syntax_error, "error in config file r.xml line 2 !!! > !!!\n", "", nullptr},
      {"an unknown element", std::string(kDecl) + "<group label=\"A\"><item name=\"x\"/></group>",
       RuleConfigStatus::syntax_error, "error in config file r.xml line 2 !!! <item !!!\n", "", nullptr},
      {"content after the outer group",
       std::string(kDecl) + "<group label=\"A\"></group>\n<group label=\"B\"></group>",
       RuleConfigStatus::syntax_error, "error in config file r.xml line 3 !!! <group !!!\n", "", nullptr},
      {"an unclosed group", std::string(kDecl) + "<group label=\"A\">\n",
       RuleConfigStatus::syntax_error, "error in config file r.xml line 3 !!!  !!!\n", "", nullptr},
      {"a declaration without its end", "<?xml version=\"1.0\"\n<group label=\"A\"></group>",
       RuleConfigStatus::syntax_error, "error in config file r.xml line 1 !!! < !!!\n", "", nullptr},
  };
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.title);
    rule_catalogue_reset();
    out.clear();
    err.clear();
    EXPECT_EQ(read(c.text), c.status);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(err, c.err);
    if (c.check) c.check();
  }
}

TEST_F(RuleConfiguration, ReportsNestingBeyondTheParserStackAsASyntaxError) {
  std::string text = kDecl;
  for (int i = 0; i < 6000; ++i) text += "<group label=\"g\">";
  EXPECT_EQ(read(text), RuleConfigStatus::syntax_error);
  EXPECT_EQ(out.rfind("error in config file r.xml line 2 !!! ", 0), 0u) << out;
}

TEST_F(RuleConfiguration, TellsAFileThatCannotBeOpened) {
  EXPECT_EQ(read_rule_config("/nonexistent/rules.xml"), RuleConfigStatus::cannot_open);
}

TEST_F(RuleConfiguration, ReadsAFileFromDisk) {
  const std::string path = ::testing::TempDir() + "/review_rules.xml";
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(kDecl, f);
  std::fputs("<group label=\"Disk\"><rule name=\"CRC_120_510\" label=\"L1\"/></group>\n", f);
  std::fclose(f);
  EXPECT_EQ(read_rule_config(path), RuleConfigStatus::read);
  EXPECT_EQ(rule_label(83), "L1");
  std::remove(path.c_str());
}

}  // namespace
