// The level-1 markup writer: what each operation writes, the element stack,
// node levels and generated tags.
#include "reports/xmlwriter/xmllevel1.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>

namespace {

// A test name made of a case's description.
std::string case_name(const char* what) {
  std::string name;
  for (const char* p = what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// Runs the writes on a fresh writer and returns what they wrote.
std::string written(const std::function<void(FILE*)>& writes) {
  char* data = nullptr;
  std::size_t size = 0;
  FILE* f = open_memstream(&data, &size);
  xml_init_stack();
  writes(f);
  std::fclose(f);
  std::string out(data, size);
  std::free(data);
  return out;
}

struct WriteCase {
  const char* what;
  std::function<void(FILE*)> writes;
  const char* expected;
};

class XmlLevel1Writes : public ::testing::TestWithParam<WriteCase> {};

TEST_P(XmlLevel1Writes, WritesTheExpectedMarkup) {
  EXPECT_EQ(written(GetParam().writes), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Operations, XmlLevel1Writes,
    ::testing::Values(
        WriteCase{"declaration", [](FILE* f) { xml_write_header(f); },
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?> \n"},
        WriteCase{"node name escaped, type as given",
                  [](FILE* f) { xml_open_node(f, "a<&\"b", "t<&\"", "ok", "3", "class.xpm"); },
                  "<XROD:NODE name=\"a&lt;&amp;&quot;b\" type=\"t<&\"\" state=\"ok\" sum=\"3\" icone=\"class.xpm\">"},
        WriteCase{"node without texts", [](FILE* f) { xml_open_node(f, nullptr, nullptr, nullptr, nullptr, nullptr); },
                  "<XROD:NODE name=\" \" type=\" \">"},
        WriteCase{"two sections take two numbers",
                  [](FILE* f) {
                    xml_open_section(f, nullptr, true);
                    xml_open_section(f, "S", true);
                  },
                  "<SECTION TAG=\"SECTIONx1\"><SECTION TAG=\"SECTIONx2\" STYLE=\"S\">"},
        WriteCase{"an exact tag is used once and still takes a number",
                  [](FILE* f) {
                    xml_set_tag("inst1line5");
                    xml_open_title(f, "2", nullptr, true);
                    xml_open_title(f, nullptr, nullptr, true);
                  },
                  "<TITLE LEVEL=\"2\" TAG=\"inst1line5\"><TITLE LEVEL=\"0\" TAG=\"TITLEx2\">"},
        WriteCase{"a preset tag replaces the base, escaped, and is escaped again when written",
                  [](FILE* f) {
                    xml_preset_tag(xrd_tag_from_text("Test a&b").c_str());
                    xml_open_title(f, "1", nullptr, true);
                    xml_open_title(f, "1", nullptr, true);
                  },
                  "<TITLE LEVEL=\"1\" TAG=\"Testa&amp;amp;bx1\"><TITLE LEVEL=\"1\" TAG=\"TITLEx2\">"},
        WriteCase{"document with and without a tag base",
                  [](FILE* f) {
                    xml_open_document(f, "T\"1", nullptr, "node");
                    xml_open_document(f, nullptr, "st", nullptr);
                  },
                  "<DOCUMENT TITLE=\"T&quot;1\" TAG=\"nodex1\"><DOCUMENT TITLE=\" \" STYLE=\"st\">"},
        WriteCase{"table, row, cell and links",
                  [](FILE* f) {
                    xml_open_table(f, nullptr, "20,80", nullptr);
                    xml_open_row(f, "Array");
                    xml_open_cell(f, nullptr, "2", "Array");
                    xml_open_link(f, "a<b line 3", nullptr);
                    xml_open_popup_link(f, nullptr, nullptr, "Link");
                  },
                  "<TABLE BORDER=\"0\" WIDTH=\"20,80\"><ROW STYLE=\"Array\"><CELL COLSPAN=\"0\" ROWSPAN=\"2\" "
                  "STYLE=\"Array\"><LINK TARGET=\"a&lt;b line 3\"><POPUP_LINK TARGET=\" \" METHOD=\"BULLETED\" "
                  "STYLE=\"Link\">"},
        WriteCase{"whole elements",
                  [](FILE* f) {
                    xml_write_text(f, nullptr, "x<y");
                    xml_write_text(f, "Normal", nullptr);
                    xml_write_cell_text(f, nullptr, nullptr, "Array", "a&b");
                    xml_write_image(f, "i&.xpm", nullptr);
                    xml_write_anchor(f, nullptr, "s");
                    xml_write_page_break(f);
                  },
                  "<TEXT>x&lt;y</TEXT>\n<TEXT STYLE=\"Normal\"></TEXT>\n"
                  "<CELL_TEXT COLSPAN=\"0\" ROWSPAN=\"0\" STYLE=\"Array\">a&amp;b</CELL_TEXT>\n"
                  "<IMAGE NAME=\"i&amp;.xpm\"/>\n<TAG STYLE=\"s\"/>\n<PAGE_BREAK/>\n"},
        WriteCase{"comments cannot end early or hold a double dash",
                  [](FILE* f) {
                    xml_write_comment(f, "a -- b --> <c> ---");
                    xml_write_comment(f, nullptr);
                  },
                  "<!-- a - - b - -> <c> - - - -->\n"},
        WriteCase{"title with a link, an image and a text",
                  [](FILE* f) {
                    xml_write_title(1, true, f, "3",
                                    {{XI_STYLE, "Title4 Failed"}, {XI_TARGET, "f.c line 2"}, {XI_ICON, "bad.xpm"},
                                     {XI_STYLE, "Title4 Failed"}, {XI_TEXT, "T"}});
                  },
                  "<TITLE LEVEL=\"3\" TAG=\"TITLEx1\" STYLE=\"Title4 Failed\"><LINK TARGET=\"f.c line 2\">"
                  "<IMAGE NAME=\"bad.xpm\"/>\n<TEXT STYLE=\"Title4 Failed\">T</TEXT>\n</LINK>\n</TITLE>\n"},
        WriteCase{"title with a popup link and no text",
                  [](FILE* f) { xml_write_title(0, false, f, nullptr, {{XI_TARGET, "t"}, {XI_METHOD, "M"}}); },
                  "<TITLE LEVEL=\"0\"><POPUP_LINK TARGET=\"t\" METHOD=\"M\"></POPUP_LINK>\n</TITLE>\n"},
        WriteCase{"row of two cells",
                  [](FILE* f) {
                    xml_write_row(2, f, {{XI_STYLE, "R"}, {XI_TEXT, "one"}, {XI_STYLE, "C"}, {XI_TEXT, "two"}});
                  },
                  "<ROW STYLE=\"R\"><CELL_TEXT COLSPAN=\"0\" ROWSPAN=\"0\">one</CELL_TEXT>\n"
                  "<CELL_TEXT COLSPAN=\"0\" ROWSPAN=\"0\" STYLE=\"C\">two</CELL_TEXT>\n</ROW>\n"},
        WriteCase{"numeric spans",
                  [](FILE* f) { xml_write_row(1, f, {{XI_COLSPAN_INT, 2}, {XI_ROWSPAN_INT, 3}, {XI_TEXT, "x"}}); },
                  "<ROW><CELL_TEXT COLSPAN=\"2\" ROWSPAN=\"3\">x</CELL_TEXT>\n</ROW>\n"},
        WriteCase{"row inside a node",
                  [](FILE* f) {
                    xml_write_row(1, f,
                                  {{XI_NODE_NAME, "v"}, {XI_NODE_TYPE, "Vars"}, {XI_NODE_STATE, "ok"},
                                   {XI_ICON, "variable_ok.xpm"}, {XI_STYLE, "Array Passed"}, {XI_TEXT, "v"}});
                  },
                  "<XROD:NODE name=\"v\" type=\"Vars\" state=\"ok\" icone=\"variable_ok.xpm\"><ROW "
                  "STYLE=\"Array Passed\"><CELL_TEXT COLSPAN=\"0\" ROWSPAN=\"0\">v</CELL_TEXT>\n</ROW>\n"
                  "</XROD:NODE>\n"},
        WriteCase{"cell row with a link in its first cell",
                  [](FILE* f) {
                    xml_write_cell_row(2, f, {{XI_STYLE, "Array Failed"}, {XI_TARGET, "f.c line 9"}, {XI_TEXT, "a"},
                                              {XI_TEXT, "Failed"}});
                  },
                  "<ROW STYLE=\"Array Failed\"><CELL COLSPAN=\"0\" ROWSPAN=\"0\"><LINK TARGET=\"f.c line 9\">"
                  "<TEXT>a</TEXT>\n</LINK>\n</CELL>\n<CELL COLSPAN=\"0\" ROWSPAN=\"0\"><TEXT>Failed</TEXT>\n"
                  "</CELL>\n</ROW>\n"},
        WriteCase{"texts", [](FILE* f) { xml_write_texts(2, f, {{XI_TEXT, "a"}, {XI_STYLE, "S"}, {XI_TEXT, "b"}}); },
                  "<TEXT>a</TEXT>\n<TEXT STYLE=\"S\">b</TEXT>\n"}),
    [](const auto& info) { return case_name(info.param.what); });

TEST(XmlLevel1Stack, ClosingAnEmptyStackWritesNothing) {
  bool more = true;
  EXPECT_EQ(written([&](FILE* f) { more = xml_close_until(f, XML_ROW); }), "");
  EXPECT_FALSE(more);
}

TEST(XmlLevel1Stack, ClosesDownToTheElementAskedForAndCountsNodeLevels) {
  bool more = false;
  const std::string row = written([&](FILE* f) {
    xml_format_int(-1);
    xml_freeze_node_depth(false);
    xml_open_xrod(nullptr);
    xml_open_node(nullptr, "n", "t", nullptr, nullptr, nullptr);
    EXPECT_STREQ(xml_node_depth_text(), "0");
    xml_open_repdoc(nullptr);
    xml_open_section(nullptr, nullptr, false);
    xml_open_table(nullptr, "1", nullptr, nullptr);
    xml_open_row(nullptr, nullptr);
    more = xml_close_until(f, XML_ROW);
    EXPECT_EQ(xml_stack_depth(), 5u);
    xml_close_until(f, XML_XROD);
  });
  EXPECT_TRUE(more);
  EXPECT_EQ(row, "</ROW>\n</TABLE>\n</SECTION>\n</REPDOC>\n</XROD:NODE>\n</XROD>\n");
  EXPECT_EQ(xml_node_depth(), -1);
}

TEST(XmlLevel1Stack, FrozenLevelsDoNotMoveAndDeepNestingIsUnlimited) {
  written([](FILE* f) {
    for (int i = 0; i < 1000; ++i) xml_open_node(f, "n", "t", nullptr, nullptr, nullptr);
    EXPECT_EQ(xml_node_depth(), 0);
    EXPECT_EQ(xml_stack_depth(), 1000u);
    xml_close_until(f, XML_XROD);
    EXPECT_EQ(xml_stack_depth(), 0u);
  });
}

TEST(XmlLevel1Texts, LongTextsAreWrittenWhole) {
  const std::string big(100000, '<');
  const std::string out = written([&](FILE* f) { xml_write_text(f, nullptr, big.c_str()); });
  EXPECT_EQ(out.size(), 100000u * 4 + std::string("<TEXT></TEXT>\n").size());
}

TEST(XmlLevel1Texts, TargetsNameAFileAndALine) {
  EXPECT_EQ(xml_build_target("f.pts", 12), "f.pts line 12");
  EXPECT_FALSE(xml_build_target("f.pts", 0));
  EXPECT_FALSE(xml_build_target(nullptr, 3));
  EXPECT_EQ(xrd_tag_from_text(" Test  information "), "Testinformation");
  EXPECT_EQ(xrd_tag_from_text(nullptr), "TAG");
}

TEST(XmlLevel1Texts, CleanTextsAreWellFormedUtf8) {
  const QString text = QString::fromUtf8("T\xc3\xa9l\x01\x1f\x7f\t<&>") + QChar(0xfffe) + QChar(0xd800) + u'x';
  EXPECT_EQ(xml_clean_text(text), "T\xc3\xa9l\\001\\037\\177\t<&>\xef\xbf\xbd\xef\xbf\xbdx");
  EXPECT_EQ(xml_clean_text(QString::fromUtf8("\xf0\x9f\x98\x80")), "\xf0\x9f\x98\x80");
}

}  // namespace
