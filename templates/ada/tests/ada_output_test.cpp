// The output layer of the Ada skeleton script: indentation, formats, and
// the folding of long lines with the mark of their kind.
#include "templates/ada/ada_tmpl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AdaOutput : public ::testing::Test {
protected:
  void SetUp() override
  {
    ada_out_install([this](const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override { ada_out_install(nullptr); }
  std::vector<std::string> lines;
};

TEST_F(AdaOutput, FormatsAndIndentation)
{
  x_disp(2, "%s ENV_%s", {"ENVIRONMENT", "Push"});
  x_disp(0, "%s_%d %% %f", {"Push", 2, 0.5});
  ada_out_blank();
  x_disp(1, "no argument");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "    ENVIRONMENT ENV_Push");
  EXPECT_EQ(lines[1], "Push_2 % 0.500000");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "  no argument");
}

// A line folds before the piece that would bring it to 99 characters; the
// continuation is not indented and starts with the mark of the line's kind.
TEST_F(AdaOutput, FoldsByKind)
{
  const std::string long_name(60, 'A');
  struct Case {
    const char* start;
    const char* mark;
  } cases[] = {{"Var ", "&"}, {"#", "#"}, {"-- ", "--"}};
  for (const Case& c : cases) {
    lines.clear();
    ada_out_start(3);
    ada_out_text(c.start);
    ada_out_text(long_name);
    ada_out_text(", ");
    ada_out_text(long_name);
    ada_out_end();
    ASSERT_EQ(lines.size(), 2u) << c.start;
    EXPECT_EQ(lines[0], "      " + std::string(c.start) + long_name + ", ");
    EXPECT_EQ(lines[1], std::string(c.mark) + long_name);
  }
  // 98 characters stay on one line, 99 fold.
  lines.clear();
  ada_out_start(0);
  ada_out_text(std::string(90, 'x'));
  ada_out_text(std::string(8, 'y'));
  ada_out_end();
  ada_out_start(0);
  ada_out_text(std::string(90, 'x'));
  ada_out_text(std::string(9, 'y'));
  ada_out_end();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 98u);
  EXPECT_EQ(lines[2], "&" + std::string(9, 'y'));
}

// A comment written by one formatted call goes on with "--" itself.
TEST_F(AdaOutput, CommentFormatFoldsWithDashes)
{
  x_disp(1, "-- %s %s", {std::string(60, 'a'), std::string(60, 'b')});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "  -- " + std::string(60, 'a') + " ");
  EXPECT_EQ(lines[1], "--" + std::string(60, 'b'));
}

}  // namespace
