// The object-file writer: exact records, type numbers, escaping, and the
// object-file mode of the scanner reading them back.
#include "capture.h"

#include "review/options.h"
#include "review/revmsg.h"
#include "review/revxml.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ObjectFile : public ReviewFixture {
protected:
  void SetUp() override {
    ReviewFixture::SetUp();
    // A folder of its own, gone at the end: process numbers come round again
    // in a long run, and a file left by an earlier test must not be seen.
    std::string pattern = ::testing::TempDir() + "/review_xob_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    m_options.source = "a.c";
    m_options.object = m_dir + "/a.c";
    m_options.definitions = "/t/ana/x.def";
    m_options.analysis_options = "/t/ana/x.opp";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
    ReviewFixture::TearDown();
  }
  std::string body() {
    const std::string text = slurp(m_dir + "/a.xob");
    const std::size_t start = text.find(">\n", text.find("<XOBJ")) + 2;
    return text.substr(start);
  }

  std::string m_dir;
  ReviewOptions m_options;
};

TEST_F(ObjectFile, DerivesItsNameFromTheGivenOne) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"out/a.c", "out/a.xob"},     {"out/a", "out/a.xob"}, {"dir.old/a", "dir.old/a.xob"},
      {"a.b.c", "a.b.xob"},         {"a.", "a.xob"},        {"dir.old\\a", "dir.old\\a.xob"}};
  for (const auto& [given, derived] : cases) EXPECT_EQ(xob_file_name(given), derived) << given;
}

TEST_F(ObjectFile, WritesTheHeaderWithTheCommand) {
  m_options.rule_file = "r.xml";
  m_options.include_dirs = {"inc1", "inc2"};
  m_options.defines = {"A=1"};
  m_options.std_include_dirs = {"sys"};
  XobWriter w;
  ASSERT_TRUE(w.open(m_options.object, m_options, 1234));
  EXPECT_FALSE(::access((m_dir + "/a.xob").c_str(), F_OK) == 0);  // written aside until closed
  w.close();
  EXPECT_EQ(slurp(m_dir + "/a.xob"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?> \n<XOBJ  filename=\"" + m_options.object +
                "\"  date=\"1234\"  command=\"revscan a.c " + m_options.object +
                " /t/ana/x.def /t/ana/x.opp  -rule=r.xml -incl=inc1,inc2 -define=A=1 "
                "-std_incl=sys\" >\n</XOBJ>\n");
}

TEST_F(ObjectFile, WritesEachRecordExactly) {
  XobWriter w;
  ASSERT_TRUE(w.open(m_options.object, m_options, 1));
  w.sourcefile_begin("a.c", "/w/a.c", false, false, 1, 99, 255);
  const int S = 0, T = 0;  // two types, told apart by their addresses
  TypeWalk s_walk{{{&S, 0}}, -1};
  w.type_record("S", 0, XobPosition{1, 1, 16}, &S, s_walk);
  w.field("a", XobPosition{1, 1, 24}, &S, TypeWalk{{}, -10});
  TypeWalk t_walk{{{&T, 0}, {&S, 0}}, -1};
  w.type_record("T", 0, XobPosition{1, 1, 29}, &T, t_walk);
  // int **p[3]: the array first, then the two pointers.
  w.variable("p", true, 0, XOB_EXTERN, TypeWalk{{{nullptr, '['}, {nullptr, '*'}, {nullptr, '*'}}, -10},
             XobPosition{1, 2, 7}, 0);
  w.variable("q", true, 2, XOB_STATIC, TypeWalk{{{&T, 0}}, 0}, XobPosition{1, 3, 1}, 0);
  w.variable("n", false, 0, XOB_EXTERN, TypeWalk{}, XobPosition{1, 4, 12}, 0);
  w.function_begin("operator<", "", XOB_STATIC, XobPosition{1, 5, 6});
  w.reference("x", XOB_WRITE, XobPosition{1, 3, 1}, XobPosition{1, 6, 3});
  const std::string name = "a<\"b\"&'c'>";
  w.trap("CRC_10_11", nullptr, &name);
  w.justify("CRC_140_40", XobPosition{1, 7, 1}, "2", true, "why & how");
  w.close_all(XobPosition{1, 8, 2});
  EXPECT_EQ(body(),
            "<sourcefile filename = \"a.c\" fullname = \"/w/a.c\" date=\"99\" cle=\"ff\"   filenum=\"1\"  >\n"
            "<typedef name = \"S\" level =\"0\"  type=\"1\" base=\"-1\" indirection=\"\" >\n"
            "<position filenum=\"1\"  line=\"1\"  row=\"16\" />\n</typedef>\n"
            "<field name = \"a\"  struct=\"1\" type=\"-10\" indirection=\"\" >\n"
            "<position filenum=\"1\"  line=\"1\"  row=\"24\" />\n</field>\n"
            "<typedef name = \"T\" level =\"0\"  type=\"2\" base=\"1\" indirection=\"\" >\n"
            "<position filenum=\"1\"  line=\"1\"  row=\"29\" />\n</typedef>\n"
            "<define name = \"p\" level =\"0\" storageclass =\"extern\" type =\"-10\" indirection=\"[**\" scope=\"0\" >\n"
            "<position filenum=\"1\"  line=\"2\"  row=\"7\" />\n</define>\n"
            "<define name = \"q\" level =\"2\" storageclass =\"static\" type =\"2\" indirection=\"\" scope=\"5\" >\n"
            "<position filenum=\"1\"  line=\"3\"  row=\"1\" />\n</define>\n"
            "<declare name = \"n\" level =\"0\" storageclass =\"extern\" >\n"
            "<position filenum=\"1\"  line=\"4\"  row=\"12\" />\n</declare>\n"
            "<function name=\"operator&lt;\" fulldef=\"\" storageclass =\"static\" >\n"
            "<position filenum=\"1\"  line=\"5\"  row=\"6\" />\n"
            "<reference mode=\"Write\" >\n<object name =\"x\" mode=\"Write\">\n"
            "<position filenum=\"1\"  line=\"3\"  row=\"1\" />\n</object>\n"
            "<position filenum=\"1\"  line=\"6\"  row=\"3\" />\n</reference>\n"
            "<trap name = \"CRC_10_11\" param = \"a&lt;&quot;b&quot;&amp;&apos;c&apos;&gt;\"  >\n</trap>\n"
            "<justify name = \"CRC_140_40\" nbline=\"2\" comment = \"why &amp; how\" ALL = \"1\"  >\n"
            "<position filenum=\"1\"  line=\"7\"  row=\"1\" />\n</justify>\n"
            "<position filenum=\"1\"  line=\"8\"  row=\"2\" />\n</function>\n"
            "</sourcefile>\n</XOBJ>\n");
}

TEST_F(ObjectFile, ComputesScopesFromStorageAndLevel) {
  EXPECT_EQ(xob_scope(XOB_EXTERN, 3, 0), 0);
  EXPECT_EQ(xob_scope(XOB_STATIC, 2, 0), 5);
  EXPECT_EQ(xob_scope(XOB_AUTO, 3, 0), 2);
  EXPECT_EQ(xob_scope(XOB_REGISTER, 3, 0), 2);
  EXPECT_EQ(xob_scope(XOB_UNSPECIFIED, 3, 0), 6);
  EXPECT_EQ(xob_scope(XOB_TYPEDEF_STORAGE, 3, 0), 0);
  EXPECT_EQ(xob_scope(XOB_AUTO, 1, 4), 4);
}

TEST_F(ObjectFile, IsReadBackByTheScannerWithItsValuesUnescaped) {
  m_options.source = "a&b.c";
  XobWriter w;
  ASSERT_TRUE(w.open(m_options.object, m_options, 1));
  w.sourcefile_begin("a&b.c", "/w/a&b.c", false, false, 1, 1, 1);
  w.function_begin("operator&&", "", XOB_EXTERN, XobPosition{1, 1, 1});
  w.close_all(XobPosition{1, 2, 1});
  XmlScanner scanner(slurp(m_dir + "/a.xob"), XmlMode::object);
  std::vector<std::string> seen;
  for (XmlLexeme l = scanner.next(); l.token != XmlToken::end; l = scanner.next()) {
    if (l.token == XmlToken::start_tag) seen.push_back("<" + std::to_string(l.element));
    if (l.token == XmlToken::end_tag) seen.push_back("/" + std::to_string(l.element));
    if (l.token == XmlToken::value && (l.text.find('&') != std::string::npos)) seen.push_back(l.text);
    EXPECT_NE(l.token, XmlToken::other) << l.text;
    EXPECT_NE(l.token, XmlToken::text) << l.text;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "<" + std::to_string(XOB_XOBJ), "revscan a&b.c " + m_options.object +
                                                           " /t/ana/x.def /t/ana/x.opp ",
                      "<" + std::to_string(XOB_SOURCEFILE), "a&b.c", "/w/a&b.c",
                      "<" + std::to_string(XOB_FUNCTION), "operator&&",
                      "<" + std::to_string(XOB_POSITION), "<" + std::to_string(XOB_POSITION),
                      "/" + std::to_string(XOB_FUNCTION), "/" + std::to_string(XOB_SOURCEFILE),
                      "/" + std::to_string(XOB_XOBJ)}));
}

TEST_F(ObjectFile, ScannerKnowsTheObjectVocabulary) {
  EXPECT_EQ(xml_element_of(XmlMode::object, "de"), XOB_DECLARE);  // first in table order
  EXPECT_EQ(xml_element_of(XmlMode::object, "DEF"), XOB_DEFINE);
  EXPECT_EQ(xml_element_of(XmlMode::object, "xobj"), XOB_XOBJ);
  EXPECT_EQ(xml_element_of(XmlMode::object, "group"), -1);
  EXPECT_EQ(xml_attribute_of(XmlMode::object, "StorageClass"), XOA_STORAGECLASS);
  EXPECT_EQ(xml_attribute_of(XmlMode::object, "stor"), -1);
  EXPECT_EQ(xml_element_of(XmlMode::config, "g"), CFG_GROUP);
  EXPECT_EQ(xml_attribute_of(XmlMode::config, "ErrMsg"), CFG_ERRMSG);
  EXPECT_EQ(xml_unescape("&lt;&amp;lt;&gt;&quot;&apos;&x;"), "<&lt;>\"'&x;");
}

TEST_F(ObjectFile, RefusesAFileThatCannotBeCreated) {
  XobWriter w;
  EXPECT_FALSE(w.open("/nonexistent-dir/a.c", m_options, 1));
  EXPECT_EQ(w.name(), "/nonexistent-dir/a.xob");
}

}  // namespace
