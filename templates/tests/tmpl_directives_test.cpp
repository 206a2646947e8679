// The condition evaluator of the directive scan: a table of cases, then
// generated conditions of every form it reads, judged by the host's cpp.
#include "templates/cc/tmpl_cc.h"
#include "templates/core/tmpl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Condition : public ::testing::Test {
protected:
  void SetUp() override
  {
    static bool started = false;
    if (!started) {
      tmpl_pp_start(0, {});
      started = true;
    }
    tmpl_scan_reset();
  }
  void TearDown() override { tmpl_scan_reset(); }

  static void define(const std::string& text) { tmpl_on_define(text, false); }
};

TEST_F(Condition, OperatorsNumbersAndDefinitionsGiveTheValuesOfC)
{
  define("A 1");
  define("B=0x10");
  define("C 010");
  define("NEST (A)");
  const struct {
    const char* text;
    long long value;
  } cases[] = {
      {"A == 1", 1},
      {"B == 16 && C == 8", 1},
      {"!A", 0},
      {"-A < 0", 1},
      {"NEST >= 1 || UNDEFINED", 1},
      {"UNDEFINED", 0},
      {"defined(A)", 1},
      {"defined A", 0},
      {"defined(UNDEFINED) || (A && !(B != 16))", 1},
      {"A /* a comment */ == 1 // the rest", 1},
      {"1 + 1", 1},  // the first character it does not read ends the condition
      {"0x1fUL == 31", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tmpl_if_eval(c.text), c.value) << c.text;
}

TEST_F(Condition, NamesAndValuesHaveNoLengthLimit)
{
  const std::string name(5000, 'N');
  std::string value = "1";
  for (int i = 0; i < 1000; ++i)
    value = "(" + value + ")";
  define(name + " " + value);
  EXPECT_EQ(tmpl_if_eval(name + " == 1 && defined(" + name + ")"), 1);
  EXPECT_EQ(tmpl_if_eval(name + "X"), 0);
}

TEST_F(Condition, AnUndefinitionStopsTheNewestDefinition)
{
  define("A 2");
  define("A 3");
  EXPECT_EQ(tmpl_if_eval("A"), 3);
  tmpl_on_undef("A", false);
  EXPECT_EQ(tmpl_if_eval("A"), 2);
  EXPECT_TRUE(tmpl_is_defined("A"));
  tmpl_on_undef("A", false);
  EXPECT_FALSE(tmpl_is_defined("A"));
}

TEST_F(Condition, ADefinitionThatRefersToItselfEndsTheRun)
{
  define("A B");
  define("B (A + 1)");
  EXPECT_EXIT(tmpl_if_eval("A == 1"), ::testing::ExitedWithCode(7), "NBRECURSI");
}

TEST_F(Condition, DeepParenthesesEndTheRunInsteadOfTheStack)
{
  const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  EXPECT_EXIT(tmpl_if_eval(deep), ::testing::ExitedWithCode(7), "NBRECURSI");
}

// --- Generated conditions against cpp. ---

class Generator {
public:
  explicit Generator(unsigned seed) : m_random(seed) {}

  std::string condition(int depth = 0) { return disjunction(depth); }

private:
  std::mt19937 m_random;

  int pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

  std::string disjunction(int depth)
  {
    std::string text = conjunction(depth);
    for (int n = pick(3); n > 0; --n)
      text += " || " + conjunction(depth);
    return text;
  }

  std::string conjunction(int depth)
  {
    std::string text = comparison(depth);
    for (int n = pick(3); n > 0; --n)
      text += " && " + comparison(depth);
    return text;
  }

  std::string comparison(int depth)
  {
    static const char* const ops[] = {"==", "!=", "<", "<=", ">", ">="};
    std::string text = unary(depth);
    if (pick(2) == 0)
      text += std::string(" ") + ops[pick(6)] + " " + unary(depth);
    return text;
  }

  std::string unary(int depth)
  {
    switch (pick(5)) {
    case 0: return "! " + unary(depth);
    case 1: return "- " + unary(depth);
    default: return primary(depth);
    }
  }

  std::string primary(int depth)
  {
    static const char* const names[] = {"A", "B", "C", "NEST", "DEEP", "NEG", "UNDEF"};
    switch (depth < 3 ? pick(6) : pick(4)) {
    case 0: return std::to_string(pick(20));
    case 1: {
      char text[16];
      std::snprintf(text, sizeof text, pick(2) ? "0x%X" : "0%o", static_cast<unsigned>(pick(64)));
      return text;
    }
    case 2: return names[pick(7)];
    case 3: return std::string("defined(") + names[pick(7)] + ")";
    default: return "( " + condition(depth + 1) + " )";
    }
  }
};

std::string run_cpp(const std::string& source)
{
  const std::string path = ::testing::TempDir() + "tmpl_conditions.c";
  std::ofstream(path) << source;
  std::string output;
  FILE* pipe = popen(("cpp -P " + path + " 2>&1").c_str(), "r");
  if (pipe == nullptr)
    return output;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    output.append(buffer, n);
  pclose(pipe);
  return output;
}

TEST_F(Condition, GeneratedConditionsAgreeWithCpp)
{
  const std::vector<std::string> definitions = {"A 3", "B 0x10", "C 07", "NEST (A)", "DEEP NEST",
                                                "NEG -2"};
  std::string source;
  for (const std::string& d : definitions) {
    define(d);
    source += "#define " + d + "\n";
  }
  Generator generator(20261217);
  std::vector<std::string> conditions;
  for (int i = 0; i < 400; ++i) {
    conditions.push_back(generator.condition());
    source += "#if " + conditions.back() + "\nr" + std::to_string(i) + " 1\n#else\nr" +
              std::to_string(i) + " 0\n#endif\n";
  }
  std::istringstream output(run_cpp(source));
  std::map<int, long long> expected;
  std::string word;
  long long value;
  while (output >> word >> value)
    if (word.size() > 1 && word[0] == 'r')
      expected[std::stoi(word.substr(1))] = value;
  ASSERT_EQ(expected.size(), conditions.size()) << "cpp did not judge every condition";
  for (std::size_t i = 0; i < conditions.size(); ++i)
    EXPECT_EQ(tmpl_if_eval(conditions[i]) != 0, expected[static_cast<int>(i)] != 0) << conditions[i];
}

}  // namespace
