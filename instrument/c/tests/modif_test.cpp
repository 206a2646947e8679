// Source modifications, insertion points and active lines.
#include "instrument/c/active_lines.h"
#include "instrument/c/alpha.h"
#include "instrument/c/messages.h"
#include "instrument/c/modif.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class Modifications : public testing::Test {
 protected:
  void SetUp() override {
    msg_set_program(QStringLiteral("Kolvane"), QStringLiteral("dravocc1"), "CCOV");
    input_ = (std::filesystem::temp_directory_path() / ("modif_" + std::to_string(getpid()) + ".i")).string();
  }
  void TearDown() override {
    std::remove(input_.c_str());
    modif_free(&list_);
    refp_free_all();
  }

  // Applies the list to a text; gives the result and the line count.
  std::string apply(const std::string& text, long* lines = nullptr) {
    std::ofstream(input_, std::ios::binary) << text;
    std::string output = input_ + ".out";
    FILE* out = std::fopen(output.c_str(), "wb");
    long n = modif_apply(input_.c_str(), out, &list_, false);
    std::fclose(out);
    if (lines) *lines = n;
    std::ifstream in(output, std::ios::binary);
    std::string result((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(output.c_str());
    return result;
  }

  void add(uint32_t line, uint32_t column, int32_t key, bool after, const char* text) {
    ModifPos pos{line, column};
    modif_add(&list_, &pos, key, after, true, text);
  }

  std::string input_;
  modif_list list_;
};

TEST_F(Modifications, EqualKeysKeepAfterTextsInOrderAndReverseBeforeTexts) {
  add(1, 2, 5, true, "A");
  add(1, 2, 5, true, "B");
  add(1, 2, 5, false, "a");
  add(1, 2, 5, false, "b");
  EXPECT_EQ(apply("xyz\n"), "xbayABz\n");
}

TEST_F(Modifications, SmallerKeysSitNearerTheirCharacter) {
  // An outer construct (greater key) wraps an inner one at the same character.
  add(1, 1, 10, false, "<outer ");
  add(1, 1, 9, false, "<inner ");
  add(1, 3, 9, true, " inner>");
  add(1, 3, 10, true, " outer>");
  EXPECT_EQ(apply("abc\n"), "<outer <inner abc inner> outer>\n");
}

TEST_F(Modifications, ColumnOneTakesTextsBeforeAndAfterTheFirstCharacter) {
  add(2, 1, 1, false, "[");
  add(2, 1, 1, true, "]");
  long lines = 0;
  EXPECT_EQ(apply("one\ntwo\nthree\n", &lines), "one\n[t]wo\nthree\n");
  EXPECT_EQ(lines, 4);
}

TEST_F(Modifications, EndTextsFollowTheInputAndCountTheirLines) {
  add(1, 1, 1, false, "{");
  modif_add(&list_, nullptr, 1, true, false, "\n/* end */\n");
  long lines = 0;
  EXPECT_EQ(apply("x;\r\ny;\n", &lines), "{x;\ny;\n\n/* end */\n");
  EXPECT_EQ(lines, 5);
}

TEST_F(Modifications, PositionsOutsideTheInputAreInternalErrors) {
  struct Case {
    uint32_t line, column;
    const char* message;
  } cases[] = {
    {1, 9, "Bad line count during analyzis"},
    {4, 1, "Attempt to modify text after last line"},
    {0, 1, "Attempt to modify text at line 0"},
  };
  for (const Case& c : cases) {
    modif_free(&list_);
    add(c.line, c.column, 1, true, "!");
    EXPECT_EXIT(apply("ab\ncd\n"), testing::ExitedWithCode(9), c.message) << c.line << ":" << c.column;
  }
}

TEST_F(Modifications, OrderOfPositionsAndKeys) {
  ModifPos p{3, 4}, q{3, 5}, r{4, 1}, zero{0, 1};
  EXPECT_TRUE(source_pos_before(&p, 1, &q, 1));
  EXPECT_TRUE(source_pos_before(&q, 9, &r, 1));
  EXPECT_FALSE(source_pos_before(&r, 1, &p, 1));
  EXPECT_TRUE(source_pos_before(&p, 1, &p, 2));
  EXPECT_TRUE(source_pos_before(&p, 3, &p, 3));
  EXPECT_FALSE(source_pos_before(&p, -3, &p, -3));
  EXPECT_FALSE(source_pos_before(&p, 0, &p, 0));
  EXPECT_TRUE(source_pos_before(&p, 1, nullptr, 1));
  EXPECT_FALSE(source_pos_before(nullptr, 1, &p, 1));
  EXPECT_TRUE(source_pos_before(nullptr, 1, nullptr, 1));
  EXPECT_FALSE(source_pos_before(&zero, 1, &p, 1));
  EXPECT_FALSE(source_pos_before(&p, 1, &zero, 1));
}

TEST_F(Modifications, InsertionPointsOfActiveKindsBecomeCodeInTheirFunction) {
  alpha* file = alpha_intern("f.c");
  alpha* dir = alpha_intern("/src/");
  alpha* other = alpha_intern("h.h");
  //         1         2         3
  // 123456789012345678901234567890123
  // #pragma dravo dvt_insert f(@RELFLINE);
  refp_add(2, 24, 4, 28, 36, file, dir, 12);   // tracing, same file: 12 - 10
  refp_add(3, 24, 4, 28, 36, file, dir, 7);    // a line marker moved it before the function
  refp_add(4, 24, 4, 28, 36, other, dir, 50);  // another file: offset 0
  refp_add(5, 24, 2, 0, 0, file, dir, 13);     // coverage only: stays a pragma
  refp_add(9, 24, 4, 0, 0, file, dir, 20);     // after the body
  refp_activate(&list_, ModifPos{1, 5}, ModifPos{6, 1}, 4, file, dir, 10);
  std::string pragma = "#pragma dravo dvt_insert f(@RELFLINE);\n";
  std::string text = "int g() {\n" + pragma + pragma + pragma + pragma + "}\n\n\n" + pragma;
  std::string lines[] = {"/*#pragma dravo dvt_insert*/ f(/*@RELFLINE*/2);\n",
                         "/*#pragma dravo dvt_insert*/ f(/*@RELFLINE*/-3);\n",
                         "/*#pragma dravo dvt_insert*/ f(/*@RELFLINE*/0);\n"};
  EXPECT_EQ(apply(text), "int g() {\n" + lines[0] + lines[1] + lines[2] + pragma + "}\n\n\n" + pragma);
  ASSERT_NE(refp_find_kind(2), nullptr);
  EXPECT_EQ(refp_find_kind(2)->orig_line, 13u);
  EXPECT_EQ(refp_find_kind(32), nullptr);
}

class ActiveLines : public testing::Test {
 protected:
  void SetUp() override {
    msg_set_program(QStringLiteral("Kolvane"), QStringLiteral("dravocc1"), "CCOV");
    file_ = alpha_intern("a.c");
    dir_ = alpha_intern("/src/");
  }
  void TearDown() override { valid_files_free(); }

  void mark(std::initializer_list<uint32_t> lines) {
    for (uint32_t n : lines) valid_file_line(file_, dir_, n);
  }
  std::vector<uint32_t> ranges() { return valid_file_find(file_, dir_)->ranges; }

  alpha* file_;
  alpha* dir_;
};

TEST_F(ActiveLines, PairsGrowMergeAndSplit) {
  mark({5, 6, 7, 10});
  EXPECT_EQ(ranges(), (std::vector<uint32_t>{4, 7, 9, 10}));
  EXPECT_EQ(valid_lines_sum(file_, dir_), 28u);
  mark({8});
  EXPECT_EQ(ranges(), (std::vector<uint32_t>{4, 8, 9, 10}));
  mark({2});
  EXPECT_EQ(ranges(), (std::vector<uint32_t>{1, 2, 4, 8, 9, 10}));
  mark({6});
  EXPECT_EQ(ranges(), (std::vector<uint32_t>{1, 2, 4, 8, 9, 10}));
  EXPECT_EQ(valid_lines_sum(file_, dir_), 28u + 8 + 2 + 6);
  EXPECT_EQ(valid_lines_sum(alpha_intern("b.c"), dir_), 0u);
}

TEST_F(ActiveLines, RegionsHoldingActiveLinesAreActive) {
  mark({2, 3, 6, 12});
  ifdef_region_list regions;
  ifdef_region_add(&regions, 4, 5);    // #if on 4, #else on 5: nothing between
  ifdef_region_add(&regions, 5, 7);    // line 6 is active
  ifdef_region_add(&regions, 8, 10);
  ifdef_region_add(&regions, 11, 13);  // line 12
  SetIfdefs(&regions, file_, dir_);
  EXPECT_FALSE(regions[0].active);
  EXPECT_TRUE(regions[1].active);
  EXPECT_FALSE(regions[2].active);
  EXPECT_TRUE(regions[3].active);
  EXPECT_EQ(ifdef_next_inactive(regions, 0, 1), 0u);
  EXPECT_EQ(ifdef_next_inactive(regions, 0, 5), 2u);
  EXPECT_EQ(ifdef_next_inactive(regions, 0, 9), regions.size());
  EXPECT_EXIT(SetIfdefs(&regions, alpha_intern("none.c"), dir_), testing::ExitedWithCode(9),
              "No ValidFileTypeP in SetIfdefs\\(\\)\\.");
}

}  // namespace
