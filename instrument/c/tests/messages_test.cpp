// The message layer: counts, fatal ends, the crash handler and its
// clean-up, the environment and the studio log.
#include "instrument/c/messages.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string scratch_file(const char* name) {
  std::string path = testing::TempDir() + name;
  std::ofstream(path) << "partial output";
  return path;
}

bool exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

void set_names() {
  msg_set_program(QStringLiteral("Kolvane"), QStringLiteral("dravocc1"), "CCOV");
}

TEST(Messages, CountsErrorsAndWarnings) {
  set_names();
  int errors = -1, warnings = -1;
  msg_counts(&errors, &warnings);
  testing::internal::CaptureStderr();
  msg_error(QStringLiteral("e"));
  msg_warning(QStringLiteral("w"));
  msg_info(QStringLiteral("i"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Kolvane dravocc1 - ERROR: e\nKolvane dravocc1 - WARNING: w\nKolvane dravocc1 - INFO: i\n");
  int e2, w2;
  msg_counts(&e2, &w2);
  EXPECT_EQ(e2, errors + 1);
  EXPECT_EQ(w2, warnings + 1);
  EXPECT_STREQ(msg_tool_token(), "CCOV");
}

TEST(Messages, FatalAndInternalEndsHaveTheirStatuses) {
  set_names();
  EXPECT_EXIT(msg_fatal_error(QStringLiteral("stop")), testing::ExitedWithCode(7),
              "^Kolvane dravocc1 - FATAL ERROR: stop\n$");
  EXPECT_EXIT(msg_internal_error(QStringLiteral("bad"), "x.c", 12), testing::ExitedWithCode(9),
              "^Kolvane dravocc1 - INTERNAL ERROR: bad\n\\[x.c:12\\]\n$");
  EXPECT_EXIT(msg_panic(), testing::ExitedWithCode(7), "^Kolvane dravocc1: Cannot recover from earlier errors \\.\\.\\.\n$");
}

TEST(Messages, ACrashReportsAnInternalErrorAndRemovesTheTemporaries) {
  set_names();
  std::string temp = scratch_file("crash-temp");
  EXPECT_EXIT(
      {
        msg_track_temp(temp);
        std::raise(SIGSEGV);
      },
      testing::ExitedWithCode(9), "^Kolvane dravocc1 - INTERNAL ERROR: Please, contact your support\n\n$");
  EXPECT_FALSE(exists(temp));
}

// Recurses until the stack is exhausted (the result keeps the calls from being folded).
int recurse_deeply(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  return depth > 0 ? recurse_deeply(depth + 1) + frame[0] : 0;
}

TEST(Messages, AStackOverflowIsCaughtToo) {
  set_names();
  std::string temp = scratch_file("overflow-temp");
  EXPECT_EXIT(
      {
        msg_track_temp(temp);
        std::exit(recurse_deeply(1));
      },
      testing::ExitedWithCode(9), "INTERNAL ERROR: Please, contact your support");
  EXPECT_FALSE(exists(temp));
}

TEST(Messages, AFatalEndRemovesTemporariesButNotCompletedFiles) {
  set_names();
  std::string temp = scratch_file("fatal-temp");
  std::string done = scratch_file("done-file");
  EXPECT_EXIT(
      {
        msg_track_temp(temp);
        msg_track_temp(done);
        msg_untrack_temp(done);
        msg_fatal_error(QStringLiteral("stop"));
      },
      testing::ExitedWithCode(7), "FATAL ERROR: stop");
  EXPECT_FALSE(exists(temp));
  EXPECT_TRUE(exists(done));
  std::remove(done.c_str());
}

TEST(Messages, EnvironmentValues) {
  set_names();
  setenv("CINSTR_EMPTY", "", 1);
  unsetenv("CINSTR_UNSET");
  ASSERT_NE(env_get("CINSTR_EMPTY", true), nullptr);
  EXPECT_STREQ(env_get("CINSTR_EMPTY", true), "");
  EXPECT_EQ(env_get("CINSTR_UNSET", false), nullptr);
  EXPECT_EXIT(env_get("CINSTR_UNSET", true), testing::ExitedWithCode(7),
              "FATAL ERROR: Environment variable not defined: CINSTR_UNSET");
}

TEST(Messages, UpperCaseCopyLeavesOtherBytes) {
  EXPECT_EQ(str_dup_upper("abc_Z9\xE9"), "ABC_Z9\xE9");
}

TEST(Messages, StudioLogGetsOnlyTheAnnouncedFiles) {
  set_names();
  log_studio_file("FDC", "/nowhere/x.fdc");  // not open: nothing happens
  std::string log = testing::TempDir() + "studio.log";
  std::remove(log.c_str());
  log_open_studio_log(log.c_str());
  log_studio_file("FDC", "/p/x.fdc");
  log_studio_file("TSF", "/p/x.tsf");
  log_close_studio_log();
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "FDC /p/x.fdc\nTSF /p/x.tsf\n");
  testing::internal::CaptureStderr();
  log_open_studio_log("/nonexistent-dir/studio.log");
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "WARNING: Cannot append to Studio Log File: /nonexistent-dir/studio.log No such file or directory"),
            std::string::npos);
  log_studio_file("FDC", "/p/y.fdc");
}

}  // namespace
