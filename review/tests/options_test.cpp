// The front end's argument vector and the words of the options file.
#include "capture.h"

#include "review/options.h"

namespace {

TEST(FrontEndVector, HoldsTheFixedWordsTheListsTheOptionsFileAndTheSource) {
  ReviewOptions o;
  o.source = "a.c";
  o.definitions = "/tdp/ana/x.def";
  o.analysis_options = "/tdp/ana/x.opp";
  o.include_dirs = {"inc1", "inc2"};
  o.defines = {"A=1"};
  o.undefines = {"B"};
  o.std_include_dirs = {"sys"};
  EXPECT_EQ(front_end_vector(o),
            (std::vector<std::string>{"revscan", "--c", "-DNEED_CRC_DEFS", "-DNEED_PREPRO_DEFS",
                                      "-D_DVL_PREPRO_ONLY", "--preinclude", "/tdp/ana/x.def",
                                      "--include_directory", "inc1", "--include_directory", "inc2",
                                      "--define_macro", "A=1", "--undefine_macro", "B",
                                      "--crc_sys_include", "sys", "@/tdp/ana/x.opp", "a.c"}));
}

TEST(FrontEndVector, NamesOnlyPlainFiles) {
  EXPECT_TRUE(is_plain_file_name("x.def"));
  EXPECT_FALSE(is_plain_file_name("sub/x.def"));
  EXPECT_FALSE(is_plain_file_name("sub\\x.def"));
  EXPECT_FALSE(is_plain_file_name("c:x.def"));
}

TEST(FrontEndWords, DecodeEveryWordOfTheTable) {
  FrontEndSettings s;
  std::string error;
  ASSERT_TRUE(decode_front_end_words(
      {"revscan", "--c", "-DA", "-D", "B=2", "--preinclude", "d.def", "--include_directory", "i1",
       "-Ii2", "--define_macro=C", "--undefine_macro", "A", "-UB", "--crc_sys_include", "s1",
       "--sys_include=s2", "--g++", "--std=gnu++17", "--target", "arm-none-eabi",
       "--diag_suppress=1,2", "--diag_error", "3", "--diag_remark=4", "--diag_warning=5",
       "--no_warnings", "-w", "--display_error_number", "--clang", "-fms-extensions", "a.cpp"},
      s, error))
      << error;
  EXPECT_TRUE(s.cplusplus);
  EXPECT_TRUE(s.gnu_mode);
  EXPECT_TRUE(s.no_warnings);
  EXPECT_EQ(s.standard, "gnu++17");
  EXPECT_EQ(s.target, "arm-none-eabi");
  EXPECT_EQ(s.preincludes, std::vector<std::string>{"d.def"});
  EXPECT_EQ(s.macros, (std::vector<std::pair<bool, std::string>>{
                          {true, "A"}, {true, "B=2"}, {true, "C"}, {false, "A"}, {false, "B"}}));
  EXPECT_EQ(s.include_dirs, (std::vector<std::string>{"i1", "i2"}));
  EXPECT_EQ(s.system_dirs, (std::vector<std::string>{"s1", "s2"}));
  EXPECT_EQ(s.severities, (std::vector<std::pair<unsigned, DiagSeverity>>{
                              {1, DiagSeverity::suppress}, {2, DiagSeverity::suppress},
                              {3, DiagSeverity::error}, {4, DiagSeverity::remark},
                              {5, DiagSeverity::warning}}));
  EXPECT_EQ(s.clang_args, std::vector<std::string>{"-fms-extensions"});
  EXPECT_EQ(s.source, "a.cpp");
}

TEST(FrontEndWords, RefuseWhatTheTableDoesNotHold) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"revscan", "--frobnicate", "a.c"}, "unrecognized option \"--frobnicate\""},
      {{"revscan", "-x", "a.c"}, "unrecognized option \"-x\""},
      {{"revscan", "a.c", "--preinclude"}, "option \"--preinclude\" requires an argument"},
      {{"revscan", "a.c", "-D"}, "option \"-D\" requires an argument"},
      {{"revscan", "--c=1", "a.c"}, "option \"--c\" takes no argument"},
      {{"revscan", "--diag_suppress=1,x", "a.c"}, "invalid diagnostic number list \"1,x\""},
      {{"revscan", "a.c", "b.c"}, "more than one source file: \"a.c\" and \"b.c\""},
      {{"revscan", "--c"}, "no source file"},
  };
  for (const auto& [words, message] : cases) {
    FrontEndSettings s;
    std::string error;
    EXPECT_FALSE(decode_front_end_words(words, s, error));
    EXPECT_EQ(error, message);
  }
}

}  // namespace
