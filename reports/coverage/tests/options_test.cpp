// The command line: coverage masks, consistency rules and selection marks.
#include "reports/coverage/options.h"
#include "reports/coverage/selection.h"
#include "reports/coverage/tests/support.h"

#include "instrument/c/alpha.h"

#include <gtest/gtest.h>

namespace {

struct Parsed {
  bool ok = false;
  ArgType options;
  std::string warnings;
};

Parsed parse(std::vector<std::string> words) {
  words.insert(words.begin(), "dravocov");
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  Parsed p;
  alpha_table_init(nullptr);
  testing::internal::CaptureStderr();
  p.ok = cov_parse_arguments(static_cast<int>(words.size()), argv.data(), &p.options);
  p.warnings = testing::internal::GetCapturedStderr();
  return p;
}

TEST(CommandLine, TurnsCoverageOptionsIntoTheirMask) {
  struct Case {
    std::vector<std::string> words;
    uint16_t mask;
  } cases[] = {
      {{"a.fdc"}, 0},
      {{"a.fdc", "-NOPROC"}, 0},
      {{"a.fdc", "-PROC"}, 0x0001},
      {{"a.fdc", "-BLOCK"}, 0x0018},
      {{"a.fdc", "-BLOCK=IMPLICIT"}, 0x0038},
      {{"a.fdc", "-BLOCK=decision"}, 0x0038},
      {{"a.fdc", "-BLOCK=L"}, 0x0078},
      {{"a.fdc", "-BLOCK=ATC"}, 0x00F8},
      {{"a.fdc", "-COND"}, 0x0100},
      {{"a.fdc", "-COND=MOD"}, 0x0300},
      {{"a.fdc", "-PROC=RET", "-CALL", "-COND=COMPOUND"}, 0x0707},
      {{"a.fdc", "-NOCALL"}, 0},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.words);
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(p.options.coverageTypes, c.mask) << c.words.back();
    cov_release_arguments(&p.options);
  }
}

TEST(CommandLine, DropsInconsistentOptionsWithAWarning) {
  struct Case {
    std::vector<std::string> words;
    const char* warning;
  } cases[] = {
      {{"a.fdc", "-TEST=t1"}, "Use of -GLOBAL and -TEST is inconsistent, -TEST is ignored"},
      {{"a.fdc", "-SUMMARY=FILE", "-SERVICE=s"}, "Use of -SUMMARY=CONCLUSION|FILE and -SERVICE is inconsistent"},
      {{"a.fdc", "-SUMMARY=CONCLUSION", "-FILE=x.c"}, "Use of -SUMMARY=CONCLUSION and -FILE is inconsistent"},
      {{"a.fdc", "-SUMMARY=SERVICE", "-BRANCH=COV"}, "Use of -SUMMARY and -BRANCH is inconsistent, -BRANCH is ignored"},
      {{"a.fdc", "-MERGETESTS"}, "-MERGETESTS cannot be used without -CLEAN, -MERGETESTS is ignored"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.words);
    EXPECT_TRUE(p.ok);
    EXPECT_NE(p.warnings.find(c.warning), std::string::npos) << p.warnings;
    EXPECT_EQ(p.options.selectAll, 7);
    EXPECT_EQ(p.options.branchCov, 0);
    EXPECT_EQ(p.options.mergeTests, 0);
    cov_release_arguments(&p.options);
  }
}

TEST(CommandLine, MarksSelectedNamesAndWarnsAboutPathsAndRepeats) {
  Parsed p = parse({"a.fdc", "-FILE=src/main.c,MAIN.C", "-NOGLOBAL", "-TEST=t1", "-SERVICE=f,F"});
  ASSERT_TRUE(p.ok);
  EXPECT_NE(p.warnings.find("File src/main.c with path in -FILE list; path ignored"), std::string::npos);
  EXPECT_NE(p.warnings.find("The file MAIN.C appears twice in -FILE list"), std::string::npos);
  EXPECT_EQ(p.options.selectAll, 0);
  EXPECT_TRUE(GetFileAuth("MAIN.C", p.options));
  EXPECT_TRUE(GetFileAuth("main.c", p.options));  // file names are compared in upper case
  EXPECT_FALSE(GetFileAuth("other.c", p.options));
  EXPECT_TRUE(GetServiceAuth(alpha_intern("F"), p.options));
  EXPECT_FALSE(GetServiceAuth(alpha_intern("g"), p.options));
  EXPECT_TRUE(GetTestAuth(alpha_intern("t1"), p.options));
  EXPECT_FALSE(GetTestAuth(nullptr, p.options));
  cov_release_arguments(&p.options);

  Parsed ex = parse({"a.fdc", "-EXSERVICE=Init", "-NOGLOBAL", "-EXTEST=t2"});
  ASSERT_TRUE(ex.ok);
  EXPECT_FALSE(GetServiceAuth(alpha_intern("Init"), ex.options));
  EXPECT_TRUE(GetServiceAuth(alpha_intern("init"), ex.options));
  EXPECT_FALSE(GetTestAuth(alpha_intern("t2"), ex.options));
  EXPECT_TRUE(GetTestAuth(nullptr, ex.options));
  cov_release_arguments(&ex.options);
}

TEST(CommandLine, ExpandsPatternsToRegularFilesSortedWithoutRegardToCase) {
  ScratchDir dir;
  dir.write("b.fdc", "");
  dir.write("A.fdc", "");
  dir.write("c.tio", "");
  std::filesystem::create_directory(dir.file("d.fdc"));
  EXPECT_EQ(cov_expand_file_pattern(dir.file("*.fdc")),
            (std::vector<std::string>{dir.file("A.fdc"), dir.file("b.fdc")}));
  EXPECT_EQ(cov_expand_file_pattern(dir.file("nothing*.tio")), (std::vector<std::string>{dir.file("nothing*.tio")}));
  EXPECT_EQ(cov_expand_file_pattern(dir.file("d.fdc")), (std::vector<std::string>{}));
}

}  // namespace
