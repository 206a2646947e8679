// The set-options file and the -EXCALL file.
#include "instrument/c/alpha.h"
#include "instrument/c/messages.h"
#include "instrument/c/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

SetOptions read_text(const std::string& text) {
  FILE* in = std::tmpfile();
  std::fputs(text.c_str(), in);
  std::rewind(in);
  SetOptions table = setopt_read(in);
  std::fclose(in);
  return table;
}

TEST(SetOptions, LinesGiveLowerCaseNamesAndSimplifiedValues) {
  SetOptions table = read_text(
      "Name1   a   b\n"
      "Name2=a\n"
      " indented x\n"
      "# comment\n"
      "\n"
      "alone\n"
      "Win\tvalue \r\n"
      "name1 later\n"
      "last without end");
  EXPECT_EQ(table, (SetOptions{{"name1", "later"}, {"name2", "=a"}, {"win", "value"}}));
}

TEST(SetOptions, FaultsOfTheFileEndTheRunWithStatusOne) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(testing::TempDir()) / "setopt-install";
  fs::create_directories(root / "lib");
  setenv("KOLVANEDIR", root.c_str(), 1);
  EXPECT_EXIT(setopt_load(), testing::ExitedWithCode(1),
              "^Installation Error: set options file doesn't exist: '" + (root / "lib/cc1_ccp_set.opt").string() + "'\n$");
  std::ofstream(root / "lib/cc1_ccp_set.opt") << "Stack_Size 4096\n";
  EXPECT_EQ(setopt_load(), (SetOptions{{"stack_size", "4096"}}));
  setenv("KOLVANEDIR", "", 1);
  EXPECT_EXIT(setopt_load(), testing::ExitedWithCode(1),
              "^Fatal Error: please setup KOLVANEDIR environment variable.\n$");
  fs::remove_all(root);
}

TEST(ExcallFile, NamesAreSeparatedByAnyOtherCharacters) {
  msg_set_program(QStringLiteral("Kolvane"), QStringLiteral("dravocc1"), "CCOV");
  alpha_table_init(nullptr);
  std::string path = testing::TempDir() + "excall.txt";
  std::ofstream(path) << "printf, fprintf;\n  my_$log\t$skip -x1 " << std::string(1500, 'L') << "\n";
  excall_file_read(path.c_str());
  for (const char* name : {"printf", "fprintf", "my_$log", "skip", "x1"})
    EXPECT_EQ(alpha_intern(name)->marks, static_cast<uint32_t>(MARK_EXCLUDED_CALL)) << name;
  EXPECT_EQ(alpha_intern("$skip")->marks, 0u);
  EXPECT_EQ(alpha_intern(std::string(1023, 'L'))->marks, static_cast<uint32_t>(MARK_EXCLUDED_CALL));
  EXPECT_EXIT(excall_file_read("/nonexistent/excall.txt"), testing::ExitedWithCode(7),
              "FATAL ERROR: Cannot open -EXCALL file /nonexistent/excall.txt");
}

}  // namespace
