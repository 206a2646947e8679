// Files, lists and settings: the studio log, framed listing headers,
// checked reading, value lists, name lists, the line list and the
// message language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/files.h"
#include "foundation/files_lists.h"
#include "foundation/messages.h"
#include "foundation/textlib.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Files : public testing::Test {
protected:
  void SetUp() override {
    static int serial = 0;
    dir = fs::temp_directory_path() /
          ("calc" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    fs::create_directories(dir);
  }
  void TearDown() override {
    tool_settings().generated_files_list.clear();
    fs::remove_all(dir);
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(Files, TheStudioLogNamesEachOutputByItsKindThreeCharactersWide) {
  tool_settings().generated_files_list = path("studio.log");
  for (const char* name : {"out.cpp", "x.ro", "x.rod", "a.h", "b.ic", "p.ads", "t.tdc", "r.xrd",
                           "up.C", "n.txt", "ro"}) {
    FILE* f = nullptr;
    std::string full = path(name);
    EXPECT_EQ(gio_create_output(full.c_str(), f), 1);
    gio_close(full.c_str(), f, 0);
    EXPECT_TRUE(fs::exists(full));
  }
  const std::string d = dir.string() + "/";
  EXPECT_EQ(slurp(path("studio.log")),
            "CPP " + d + "out.cpp\n" + "RO  " + d + "x.ro\n" + "ROD " + d + "x.rod\n" +
                "H   " + d + "a.h\n" + "C   " + d + "b.ic\n" + "ADA " + d + "p.ads\n" +
                "TDC " + d + "t.tdc\n" + "XRD " + d + "r.xrd\n" + "CPP " + d + "up.C\n");
}

TEST_F(Files, LinesAreReadWithoutTheirLineEnds) {
  {
    std::ofstream out(path("in.txt"), std::ios::binary);
    out << "first\r\n\nthird line is long\n";
  }
  FILE* f = nullptr;
  ASSERT_TRUE(gio_try_open_read(path("in.txt").c_str(), f));
  std::string line;
  EXPECT_EQ(gio_read_line(f, line), 1);
  EXPECT_EQ(line, "first");
  EXPECT_EQ(gio_read_line(f, line), 1);
  EXPECT_EQ(line, "");
  EXPECT_EQ(gio_read_line(f, line, 6), 1);
  EXPECT_EQ(line, "third");
  gio_get_line(f, line);
  EXPECT_EQ(line, " line is long");
  EXPECT_EQ(gio_read_line(f, line), 0);
  gio_get_line(f, line);
  EXPECT_EQ(line, "");
  gio_close(path("in.txt").c_str(), f, 1);
  EXPECT_EQ(f, nullptr);
  EXPECT_FALSE(fs::exists(path("in.txt")));
  EXPECT_FALSE(gio_try_open_read(path("in.txt").c_str(), f));
  EXPECT_EQ(gio_read_line(nullptr, line), 0);
}

TEST_F(Files, LongLinesAndNulBytesAreReadWhole) {
  const std::string longer = std::string(600, 'x') + '\0' + std::string(300, 'y');
  {
    std::ofstream out(path("long.txt"), std::ios::binary);
    out << longer << "\r\n" << std::string(256, 'z') << "\nlast";
  }
  FILE* f = nullptr;
  ASSERT_TRUE(gio_try_open_read(path("long.txt").c_str(), f));
  std::string line;
  EXPECT_EQ(gio_read_line(f, line), 1);
  EXPECT_EQ(line, longer);
  EXPECT_EQ(gio_read_line(f, line, 300), 1);
  EXPECT_EQ(line, std::string(256, 'z'));
  EXPECT_EQ(gio_read_line(f, line), 1);
  EXPECT_EQ(line, "last");
  EXPECT_EQ(gio_read_line(f, line), 0);
  gio_close(path("long.txt").c_str(), f, 1);
}

std::vector<std::string> framed(const std::string& text) {
  std::string file = (fs::temp_directory_path() / ("calc_framed_" + std::to_string(::getpid()))).string();
  FILE* f = std::fopen(file.c_str(), "w+");
  gio_write_framed_line(file.c_str(), f, "/*", "*/", text);
  std::fclose(f);
  std::vector<std::string> lines;
  std::istringstream in(slurp(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  fs::remove(file);
  return lines;
}

TEST(FramedLines, FitTheSeventyTwoColumnFrame) {
  const std::string a68(68, 'a');
  EXPECT_EQ(framed(a68), std::vector<std::string>{"/** " + a68 + " **/"});
  EXPECT_EQ(framed("short"), std::vector<std::string>{"/** short" + std::string(63, ' ') + " **/"});
  // 69 characters: cut after the last blank within the first 68.
  const std::string head = std::string(60, 'h') + " ", tail = "tail5678";
  EXPECT_EQ(framed(head + tail),
            (std::vector<std::string>{"/** " + head + std::string(7, ' ') + " **/",
                                      "/**   " + tail + std::string(58, ' ') + " **/"}));
  // Without any break point nothing is lost: the text is cut at the width.
  const std::string solid(200, 's');
  auto lines = framed(solid);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "/** " + solid.substr(0, 68) + " **/");
  EXPECT_EQ(lines[1], "/**   " + solid.substr(68, 66) + " **/");
  EXPECT_EQ(lines[2], "/**   " + solid.substr(134, 66) + " **/");
  for (const auto& line : lines) EXPECT_EQ(line.size(), 76u);
}

TEST_F(Files, ListingHeaderIsFramedInTheMessageLanguage) {
  std::string file = path("l.c");
  FILE* f = nullptr;
  gio_create_output(file.c_str(), f);
  tool_settings().message_language = 0;
  gio_write_listing_header(file.c_str(), f, "", "", "tool -x", "Wed Dec 16 03:14:14 2026");
  tool_settings().message_language = 2;
  gio_close(file.c_str(), f, 0);
  const std::string stars(72, '*'), blank = std::string(1, '*').append(70, ' ').append("*");
  auto frame = [](const std::string& t) {
    std::string line = "* ";
    return line.append(t).append(68 - t.size(), ' ').append(" *\n");
  };
  EXPECT_EQ(slurp(file), stars + "\n" + frame("OUTIL : Riza Dora Dedirozi VERSION 7.0.0.1.031.001") +
                             blank + "\n" + frame("COMMANDE : tool -x") + blank + "\n" +
                             frame("FICHIER : " + file) + blank + "\n" +
                             frame("DATE : Wed Dec 16 03:14:14 2026") + stars + "\n");
}

TEST(ValueLists, ElementsAreSplitAtTopLevelCommas) {
  ListValue* list = list_parse("[1, (2,3), 'a,b']", LANG_C);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 3);
  std::string item;
  EXPECT_EQ(list_item(list, 2, item), 1);
  EXPECT_EQ(item, "(2,3)");
  int errors = err_get_error_count();
  EXPECT_EQ(list_item(list, 4, item), 0);
  EXPECT_EQ(item, "'a,b'");
  EXPECT_EQ(err_get_error_count(), errors + 1);
  list_free(list);
  EXPECT_EQ(list, nullptr);

  list = list_parse("  abc ", LANG_C);
  EXPECT_EQ(list->count, -1);
  EXPECT_EQ(list_item(list, 5, item), 1);
  EXPECT_EQ(item, "abc");
  list_free(list);
  list = list_parse("[a,]", LANG_C);
  EXPECT_EQ(list->count, 2);
  list_free(list);
  list = list_parse("", LANG_C);
  EXPECT_EQ(list->count, -1);
  list_free(list);
}

TEST(NameLists, OrderedListsHoldEachNameOnce) {
  NameListNode* list = nullptr;
  for (const char* n : {"B", "A", "B", "C"}) name_list_insert(n, list);
  std::vector<std::string> names;
  name_list_foreach(list, [&](const std::string& n) { names.push_back(n); });
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(name_list_mark("B", list));
  EXPECT_FALSE(name_list_mark("D", list));
  EXPECT_TRUE(name_list_has("C", list));
  std::vector<std::string> unused;
  EXPECT_FALSE(name_list_report_unused(list, [&](const char* code, std::string_view n) {
    unused.push_back(std::string(code) + ":" + std::string(n));
  }, "UNUSEDNAM"));
  EXPECT_EQ(unused, (std::vector<std::string>{"UNUSEDNAM:A", "UNUSEDNAM:C"}));
  name_list_free(list);
  EXPECT_EQ(list, nullptr);

  Ribbon* ribbon = nullptr;
  name_list_append_in("z", list, ribbon);
  name_list_append_in("a", list, ribbon);
  std::string first;
  ribbon_get_text(list->name, first, ribbon);
  EXPECT_EQ(first, "z");
  name_list_free(list);
}

TEST(LineList, RewindsToTheHead) {
  line_list_clear();
  line_list_add("one");
  line_list_add("two");
  EXPECT_TRUE(line_list_contains("two"));
  EXPECT_FALSE(line_list_contains("three"));
  line_list_rewind();
  EXPECT_EQ(line_list_next()->text, "one");
  EXPECT_EQ(line_list_next()->text, "two");
  EXPECT_EQ(line_list_next(), nullptr);
  line_list_clear();
  line_list_rewind();
  EXPECT_EQ(line_list_next(), nullptr);
}

TEST(Environment, MessageLanguageFromDravolan) {
  struct Case { const char* value; int language, known; const char* text; };
  for (const Case& c : {Case{"fr", 0, 1, ""}, Case{"FA", 1, 1, ""}, Case{"gb", 2, 1, ""},
                        Case{"de", 2, 0, "DE"}, Case{nullptr, 2, 0, ""}}) {
    if (c.value)
      setenv("DRAVOLAN", c.value, 1);
    else
      unsetenv("DRAVOLAN");
    int known = -1;
    std::string text = "x";
    EXPECT_EQ(lang_from_env(known, text), c.language);
    EXPECT_EQ(tool_settings().message_language, c.language);
    EXPECT_EQ(known, c.known);
    EXPECT_EQ(text, c.text);
  }
  tool_settings().message_language = 2;
}

TEST(Environment, DatabaseHelperAndDate) {
  setenv("DVUDIR", "/opt/kv", 1);
  EXPECT_STREQ(dbms_exe_path(), "/opt/kv/dravo_oracle");
  EXPECT_STREQ(dbms_exe_path("ingres"), "/opt/kv/dravo_ingres");
  std::string date;
  date_now_text(date);
  EXPECT_TRUE(std::regex_match(date, std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] "
                                                "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}")))
      << date;
}

}  // namespace
