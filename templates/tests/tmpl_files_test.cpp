// Files and names of the template generators: default extensions, backups,
// the same file under two names, unit words, long variable lines and the
// loose comparison of an inline function's file.
#include "templates/cc/tmpl_c.h"
#include "templates/cc/tmpl_cc.h"
#include "templates/core/tmpl_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& path)
{
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text;
}

class TemplateFiles : public ::testing::Test {
protected:
  fs::path dir;
  void SetUp() override
  {
    dir = fs::path(::testing::TempDir()) / ("tmpl_files_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string at(const char* name) const { return (dir / name).string(); }
};

TEST_F(TemplateFiles, NamesWithoutExtensionTakeTheDefaultOfTheirKind)
{
  unsetenv("DRAVOPTU");
  const struct {
    const char* name;
    int kind;
    const char* completed;
  } cases[] = {
      {"out", TMPL_KIND_PTU, "./out.ptu"},
      {"tests/calc", TMPL_KIND_PTU, "tests/calc.ptu"},
      {"calc.c", TMPL_KIND_PTU, "./calc.c"},
      {"a.b.ptu", TMPL_KIND_PTU, "./a.b.ptu"},
      {"unit", TMPL_KIND_EXC, "./unit.c"},
      {"unit", TMPL_KIND_EXH, "./unit.h"},
      {"unit", TMPL_KIND_SMB, "./unit.smb"},
      {"unit", 5, "./unit"},
  };
  for (const auto& c : cases) {
    std::string name = c.name;
    tmpl_complete_file_name(name, c.kind);
    EXPECT_EQ(name, c.completed) << c.name;
  }
  setenv("DRAVOPTU", "scr", 1);
  std::string name = "out";
  tmpl_complete_file_name(name, TMPL_KIND_PTU);
  EXPECT_EQ(name, "./out.scr");
  unsetenv("DRAVOPTU");
}

TEST_F(TemplateFiles, ABackupTakesTheNameWithoutExtensionAndReplacesAnOlderOne)
{
  std::ofstream(at("a.b.ptu")) << "new\n";
  std::ofstream(at("a.b.bck")) << "older\n";
  EXPECT_EQ(tmpl_backup_file(at("a.b.ptu")), 0);
  EXPECT_FALSE(fs::exists(at("a.b.ptu")));
  EXPECT_EQ(read(at("a.b.bck")), "new\n");
}

TEST_F(TemplateFiles, OneFileIsRecognisedUnderAnotherName)
{
  std::ofstream(at("calc.c")) << "int x;\n";
  fs::create_symlink(at("calc.c"), at("link.c"));
  fs::create_hard_link(at("calc.c"), at("hard.c"));
  std::ofstream(at("other.c")) << "int x;\n";
  EXPECT_TRUE(tmpl_same_file(at("calc.c"), at("link.c")));
  EXPECT_TRUE(tmpl_same_file(at("calc.c"), at("hard.c")));
  EXPECT_TRUE(tmpl_same_file(dir.string() + "/./calc.c", at("calc.c")));
  EXPECT_FALSE(tmpl_same_file(at("calc.c"), at("other.c")));
  EXPECT_TRUE(tmpl_same_name("dir\\\\calc.c", "dir\\calc.c"));
  EXPECT_FALSE(tmpl_same_name("dir\\calc.c", "dir/calc.c"));
}

TEST_F(TemplateFiles, UnitWordsReplaceDotsCommasAndDashes)
{
  EXPECT_EQ(tmpl_unit_word("src/my-calc.v2.c"), "my_calc_v2_c");
  EXPECT_EQ(tmpl_unit_word("src/my-calc.v2.c", false), "my-calc_v2_c");
  EXPECT_EQ(tmpl_unit_word("noext"), "noext_");
}

TEST_F(TemplateFiles, LongVariableLinesAreCutBeforeAnArrowAtOrAfterTheLimit)
{
  std::string line = "  STRUCTURE big,\t\tinit = { ";
  for (int i = 0; i < 40; ++i)
    line += (i ? ", member" : "member") + std::to_string(i) + " => 0";
  line += " },\t\tev = init";
  const std::vector<std::string> pieces = tmpl_split_long_line(line);
  ASSERT_GT(pieces.size(), 1u);
  std::string joined = pieces.front();
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    EXPECT_EQ(pieces[i].rfind("&=> ", 0), 0u) << pieces[i];
    EXPECT_GE(pieces[i - 1].size(), 256u);
    joined += " " + pieces[i].substr(1);
  }
  EXPECT_EQ(joined, line);
  EXPECT_EQ(tmpl_split_long_line("VAR x,\t\tinit = 0,\t\tev = init").size(), 1u);
}

TEST_F(TemplateFiles, AnInlineFunctionsFileMatchesLooselyByATailOfTwoCharacters)
{
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"calc.h", "calc.c", true},  {"calc.c", "calc.c", true},   {"calc.hpp", "calc.c", true},
      {"calc.h", "other.c", false}, {"calc.h", "calm.c", false}, {"a\\\\calc.h", "a\\calc.c", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tmpl_loose_same_file(c.a, c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
