// Array masks: subtraction checked against a brute-force enumeration of the
// covered index sets, read straight from the texts by an evaluator of its
// own; the texts of the forms that matter; malformed texts.
#include "scripts/ada/ada_masks.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Coverage of one index tuple by a mask text, read directly: the first
// interval of a list that names the index wins, else the others group,
// else nothing; a leaf covers every index below it.
class Evaluator {
public:
  explicit Evaluator(const std::string& text) : m_text(text) {}
  int covered(const std::vector<long long>& index) { m_at = 0; return eval(index, 0); }

private:
  long long number()
  {
    bool negative = false;
    if (m_text[m_at] == '-') { negative = true; ++m_at; }
    long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(m_text[m_at]))) v = v * 10 + (m_text[m_at++] - '0');
    return negative ? -v : v;
  }
  // Skips one sub-mask.
  void skip()
  {
    if (m_text[m_at] == ':') { ++m_at; number(); return; }
    int depth = 0;
    do {
      if (m_text[m_at] == '(') ++depth;
      if (m_text[m_at] == ')') --depth;
      ++m_at;
    } while (depth > 0);
  }
  int eval(const std::vector<long long>& index, std::size_t level)
  {
    if (m_text[m_at] == ':') { ++m_at; return static_cast<int>(number()); }
    ++m_at;  // "("
    std::size_t chosen = 0, others = 0;
    bool found = false, has_others = false;
    while (m_text[m_at] != ')') {
      bool names = false, group_others = false;
      for (;;) {
        if (m_text[m_at] == 'o') { ++m_at; group_others = true; }
        else {
          const long long low = number();
          long long high = low;
          if (m_text[m_at] == '.') { ++m_at; high = number(); }
          names = names || (low <= index[level] && index[level] <= high);
        }
        if (m_text[m_at] != '|') break;
        ++m_at;
      }
      if (names && !found) { found = true; chosen = m_at; }
      if (group_others && !has_others) { has_others = true; others = m_at; }
      skip();
      if (m_text[m_at] == ',') ++m_at;
    }
    if (!found && !has_others) return 0;
    m_at = found ? chosen : others;
    return level + 1 < index.size() ? eval(index, level + 1) : eval_leaf(index, level + 1);
  }
  int eval_leaf(const std::vector<long long>& index, std::size_t level) { return eval(index, level); }

  const std::string& m_text;
  std::size_t m_at = 0;
};

// A random mask of `levels` index levels over the indices 0..7.
std::string random_mask(std::mt19937& rng, int levels)
{
  if (levels == 0) return std::uniform_int_distribution<int>(0, 1)(rng) ? ":1" : ":0";
  std::string text = "(";
  const int groups = std::uniform_int_distribution<int>(1, 3)(rng);
  for (int g = 0; g < groups; ++g) {
    if (g) text += ",";
    const int intervals = std::uniform_int_distribution<int>(1, 2)(rng);
    for (int i = 0; i < intervals; ++i) {
      if (i) text += "|";
      if (std::uniform_int_distribution<int>(0, 5)(rng) == 0) { text += "o"; continue; }
      const int low = std::uniform_int_distribution<int>(0, 7)(rng);
      const int high = std::uniform_int_distribution<int>(low, 7)(rng);
      text += std::to_string(low);
      if (high != low) text += "." + std::to_string(high);
    }
    text += random_mask(rng, levels - 1);
  }
  return text + ")";
}

}  // namespace

TEST(AdaMasks, SubtractionAgreesWithTheCoveredIndexSets)
{
  std::mt19937 rng(20261217);
  for (int round = 0; round < 400; ++round) {
    const int levels = 1 + round % 2;
    const int operands = 2 + round % 3;
    std::vector<std::string> masks;
    std::string chain;
    for (int k = 0; k < operands; ++k) {
      masks.push_back(random_mask(rng, levels));
      chain += (k ? "!" : "") + masks.back();
    }
    std::string text = chain, error, registered;
    const int result = mask_subtract_text(text, [&](const std::string& t) { registered = t; return 2; }, error);
    ASSERT_TRUE(error.empty()) << chain << ": " << error;
    ASSERT_GE(result, 0);
    if (result >= 2) {
      ASSERT_EQ(text, registered);
      // A registered remainder reads back as itself.
      std::string again = text, error2;
      ASSERT_EQ(mask_subtract_text(again, [](const std::string&) { return 2; }, error2), 2) << text;
      EXPECT_EQ(again, text);
    }
    // Indices -1..9: the named ones and some that only the others reach.
    for (long long i = -1; i <= 9; ++i)
      for (long long j = -1; j <= (levels == 2 ? 9 : -1); ++j) {
        std::vector<long long> index{i};
        if (levels == 2) index.push_back(j);
        int expected = Evaluator(masks[0]).covered(index);
        for (int k = 1; k < operands; ++k)
          if (Evaluator(masks[k]).covered(index)) expected = 0;
        const int got = result >= 2 ? Evaluator(text).covered(index) : result;
        ASSERT_EQ(got, expected) << chain << " -> " << (result >= 2 ? text : std::to_string(result))
                                 << " at " << i << "," << j;
      }
  }
}

TEST(AdaMasks, WriteTheRemaindersOfTheUsualForms)
{
  struct Row {
    const char* chain;
    int result;
    const char* text;
  };
  const Row rows[] = {
      {"(1.10:1)!(3.5:1)", 2, "(1.2|6.10:1,o:0)"},
      {"(o:1)!(o:1)", 0, ""},
      {"(o:1)!(1.3:0)", 1, ""},
      {"(1.3:1,4.6:1)", 2, "(1.6:1,o:0)"},
      {"(o:1)!(2:1)", 2, "(2:0,o:1)"},
      {"(o(o:1))!(o(o:1))", 0, ""},
      {"(o(o:1))!(1(2:1))", 2, "(1(2:0,o:1),o:1)"},
      {"(1.5|7:1,o:0)!(5.7:1)", 2, "(1.4:1,o:0)"},
  };
  for (const Row& row : rows) {
    std::string text = row.chain, error;
    EXPECT_EQ(mask_subtract_text(text, [](const std::string&) { return 2; }, error), row.result) << row.chain;
    if (row.result >= 2) EXPECT_EQ(text, row.text) << row.chain;
  }
  EXPECT_EQ(mask_full_array(2), "(o(o:1))");
}

TEST(AdaMasks, RefuseMalformedTextsAndTooManyLevels)
{
  for (const char* bad : {"(", "(1", "(1:", "(1:1", ":", "(x:1)", "(1:1)!", "(1:1)?(2:1)", "(1.:1)"}) {
    std::string text = bad, error;
    EXPECT_EQ(mask_subtract_text(text, [](const std::string&) { return 2; }, error), -1) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  std::string deep = std::string(100, '(') + ":1" + std::string(100, ')'), error;
  deep.clear();
  for (int i = 0; i < 100; ++i) deep += "(o";
  deep += ":1" + std::string(100, ')');
  EXPECT_EQ(mask_subtract_text(deep, [](const std::string&) { return 2; }, error), -1);
  EXPECT_EQ(error, "too many dimension");
}
