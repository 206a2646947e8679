// The launcher in process: its own name, the option matcher and its
// warnings, the choice of the command, and the echo read back by a shell.
#include "tools/scriptrunner/launcher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct LauncherTest : ::testing::Test {
  Launcher l;
  std::string err;
  void SetUp() override {
    l.product = "Kolvane";
    l.own_name = "tool";
    l.err = [this](const std::string& text) { err += text; };
    l.out = [](const std::string&) {};
  }
};

TEST(LauncherOwnName, DropsTheDirectoryAndAFinalExeOnly) {
  const std::pair<const char*, const char*> table[] = {
      {"/opt/k/bin/tool", "tool"}, {"tool.EXE", "tool"},      {"tool.bat.exe", "tool.bat"},
      {"dir/tool.exe.x", "tool.exe.x"}, {".exe", ".exe"}, {"", ""}};
  for (auto [argv0, name] : table) EXPECT_EQ(launcher_own_name(argv0), name) << argv0;
}

TEST_F(LauncherTest, MatchesAbbreviationsOfTwoCharactersInAnyCase) {
  for (const char* arg : {"-v", "-V", "-VeR", "-version", "-VERSION"})
    EXPECT_TRUE(launcher_match_option(l, arg, "-VERSION", '\0', 2)) << arg;
  for (const char* arg : {"-VERSIONS", "-x", "v", "-VERB"})
    EXPECT_FALSE(launcher_match_option(l, arg, "-VERSION", '\0', 2)) << arg;
  EXPECT_EQ(err, "");
}

TEST_F(LauncherTest, WarnsOnceAboutAnAmbiguousOptionThenListsTheOthers) {
  EXPECT_FALSE(launcher_match_option(l, "-", "-VERSION", '\0', 2));
  EXPECT_FALSE(launcher_match_option(l, "-", "-VERBOSE", '\0', 2));
  EXPECT_EQ(err, "Kolvane tool - WARNING: Ambiguous option \"-\", do you mean -VERSION ?\n"
                 "                          or do you mean -VERBOSE ?\n");
  EXPECT_TRUE(l.warned);
}

TEST_F(LauncherTest, WarnsThatAnEmptyArgumentIsNoOption) {
  EXPECT_FALSE(launcher_match_option(l, "", "-VERBOSE", '\0', 2));
  EXPECT_EQ(err, "Kolvane tool - WARNING: Unknown option \"\" ignored\n");
}

TEST_F(LauncherTest, RunsTheScriptBesideTheLauncherElseTheInstallationsElseTheCompiledTool) {
  fs::path root = fs::temp_directory_path() / ("launcher_test." + std::to_string(::getpid()));
  fs::create_directories(root / "cmd");
  fs::create_directories(root / "bin");
  l.launcher_dir = (root / "cmd").string();
  l.perl_dir = (root / "bin").string();
  l.script_dir = (root / "scripts").string();
  l.perl_lib_dir = (root / "perl").string();
  l.args = {"-v", "a b"};
  l.extra = {"a b"};
  std::vector<std::string> echo;

  auto argv = launcher_command(l, &echo);
  EXPECT_EQ(argv, (std::vector<std::string>{l.launcher_dir + "/tool_org", "-v", "a b"}));
  EXPECT_EQ(echo, (std::vector<std::string>{l.launcher_dir + "/tool_org", "a b"}));

  std::ofstream(root / "bin" / "Kolvaneperl") << "";
  std::string perl = l.perl_dir + "/Kolvaneperl";
  argv = launcher_command(l, nullptr);
  EXPECT_EQ(argv, (std::vector<std::string>{perl, "-I" + l.perl_lib_dir, l.script_dir + "/tool.pl", "-v", "a b"}));

  std::ofstream(root / "cmd" / "tool.pl") << "";
  l.own_name = "tool.bat";
  argv = launcher_command(l, &echo);
  EXPECT_EQ(argv[2], l.launcher_dir + "/tool.pl");
  EXPECT_EQ(echo, (std::vector<std::string>{perl, "-I" + l.perl_lib_dir, l.launcher_dir + "/tool.pl", "a b"}));
  fs::remove_all(root);
}

// The echo of a command is what a POSIX shell reads back as the same words.
TEST(LauncherCommandText, ReadsBackThroughAShellAsTheSameWords) {
  std::vector<std::string> words = {"printf", "%s|", "plain", "a b", "it's", "", "$(x)", "`y`", "a\\", "\"q\"",
                                    "\xe9", "*", ";z", "-x=y"};
  std::string text = launcher_command_text(words);
  FILE* sh = ::popen(("sh -c " + launcher_command_text({text})).c_str(), "r");
  ASSERT_NE(sh, nullptr);
  std::string got;
  for (int c; (c = std::fgetc(sh)) != EOF;) got += char(c);
  ASSERT_EQ(::pclose(sh), 0);
  std::string want;
  for (std::size_t i = 2; i < words.size(); ++i) want += words[i] + "|";
  EXPECT_EQ(got, want);
  EXPECT_EQ(launcher_command_text({"/bin/perl", "-I/lib", "x.pl"}), "/bin/perl -I/lib x.pl");
}

TEST(LauncherErrorText, GivesTheTextOfEachStatus) {
  EXPECT_EQ(launcher_error_text(LS_SCRIPT, 0), "Error during perl script run");
  EXPECT_EQ(launcher_error_text(LS_NO_DVLTGT, 0), "Cannot retrieve DVLTGT automatically,\n  please set DVLTGT variable");
  EXPECT_EQ(launcher_error_text(LS_SYSTEM, ENOENT), "No such file or directory");
  EXPECT_EQ(launcher_error_text(42, 0), "No message for this error status");
}

}  // namespace
