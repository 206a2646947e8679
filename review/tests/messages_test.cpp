// The message layer's placeholders and substitution, and the path helpers.
#include "review/revmsg.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageLayer, FindsTheHighestPlaceholder) {
  EXPECT_EQ(msg_highest_placeholder("%% and %2"), 2);
  EXPECT_EQ(msg_highest_placeholder("no placeholder"), 0);
  EXPECT_EQ(msg_highest_placeholder("%1 %5 %3"), 5);
  EXPECT_EQ(msg_highest_placeholder("100%"), 0);
  EXPECT_EQ(msg_highest_placeholder("%%1"), 0);
}

TEST(MessageLayer, ReplacesPlaceholdersByNumberOnce) {
  EXPECT_EQ(msg_translate("Fatar Error", "Cannot open input file %1", nullptr, {"a.c"}),
            "Cannot open input file a.c");
  EXPECT_EQ(msg_translate("", "%2 before %1", nullptr, {"one", "two"}), "two before one");
  // A value is never read as a placeholder, and a missing one stays.
  EXPECT_EQ(msg_translate("", "%1 %2 %5", nullptr, {"%2", "b"}), "%2 b %5");
  EXPECT_EQ(msg_translate("", "100%% sure", nullptr, {}), "100%% sure");
}

TEST(MessageLayer, JoinsPathsWithoutDoublingSeparators) {
  EXPECT_EQ(path_join("/tdp", "ana"), "/tdp/ana");
  EXPECT_EQ(path_join("/tdp/", "ana"), "/tdp/ana");
  EXPECT_EQ(path_join("C:\\tdp\\", "ana"), "C:\\tdp\\ana");
  EXPECT_EQ(path_join("", "x.def"), "/x.def");
}

TEST(MessageLayer, ReadsOptionalEnvironmentVariables) {
  bool found = true;
  EXPECT_EQ(env_required("REVIEW_TEST_SURELY_UNSET", false, &found), "");
  EXPECT_FALSE(found);
  EXPECT_EQ(time_text().size(), 24u);
  EXPECT_EQ(file_exists("/"), 1);
  EXPECT_EQ(file_exists("/nonexistent/file"), 0);
}

}  // namespace

namespace {

TEST(MessageLayerDeathTest, FatalAndInternalLinesEndTheProgram) {
  msg_set_names("Kolvane", "revscan");
  EXPECT_EXIT(msg_fatal("Fatar Error", "Cannot open input file %1", nullptr, {"a.c", "unused"}),
              ::testing::ExitedWithCode(7), "^Kolvane revscan - FATAL ERROR: Cannot open input file a\\.c\n$");
  EXPECT_EXIT(msg_fatal("Fatal Error", "No placeholder", nullptr, {"ignored"}),
              ::testing::ExitedWithCode(7), "^Kolvane revscan - FATAL ERROR: No placeholder\n$");
  EXPECT_EXIT(internal_error_support(), ::testing::ExitedWithCode(9),
              "^Kolvane revscan - INTERNAL ERROR: Please, contact your support\n\n$");
  EXPECT_EXIT(msg_internal("xob.cpp", 12, "Internal Error", "bad %1", nullptr, {"state"}),
              ::testing::ExitedWithCode(9), "^Kolvane revscan - INTERNAL ERROR: bad state\n\\[xob\\.cpp:12\\]\n$");
  EXPECT_EXIT(env_required("REVIEW_TEST_SURELY_UNSET", true), ::testing::ExitedWithCode(7),
              "^Kolvane revscan - FATAL ERROR: Environment variable not defined: REVIEW_TEST_SURELY_UNSET\n$");
}

}  // namespace
