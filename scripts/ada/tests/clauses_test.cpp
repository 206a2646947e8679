// The clause reader of Ada variable statements, the top-level splitter and
// the table of random values.
#include "scripts/ada/ada_types.h"
#include "scripts/ada/ada_variables.h"

#include <gtest/gtest.h>

#include <map>

TEST(AdaClauses, ReadEveryInitAndExpectedForm)
{
  struct Row {
    const char* operand;
    AdaInitKind init;
    AdaEvKind ev;
  };
  const Row rows[] = {
      {"P.X, INIT = 1, EV = 2", INIT_SIMPLE, EV_SIMPLE},
      {"P.X, INIT IN (1, 2, 3), EV = INIT", INIT_IN, EV_SIMPLE},
      {"P.X, INIT IN [1, 2], EV IN (2, 3)", INIT_IN, EV_IN},
      {"P.X, INIT FROM 10 TO 0 STEP -5, EV = INIT", INIT_STEP, EV_SIMPLE},
      {"P.X, INIT FROM 0 TO 100 NB_VALUE 5, EV ==", INIT_VALUE, EV_NOVALUE},
      {"P.X, INIT FROM 0 TO 100 NB_RANDOM 5, MIN = 0, MAX = 100", INIT_RANDOM, EV_MINMAX},
      {"P.X, INIT FROM 0 TO 100 NB_RANDOM 5+BOUNDS, MAX = 100, MIN = 0", INIT_BOUNDS, EV_MINMAX},
      {"P.X, INIT ==, EV = 3", INIT_NOVALUE, EV_SIMPLE},
      {"P.X, EV = 3", INIT_NONE, EV_SIMPLE},
      {"P.X, VA = (1, 2), INIT = (others => 0)", INIT_SIMPLE, EV_SIMPLE},
      {"P.X, INIT (P.Y) WITH (1, 2), EV (P.A(1)) IN [3, 4]", INIT_WITH, EV_WITH},
  };
  for (const Row& row : rows) {
    AdaVarClauses c;
    std::string problem;
    ASSERT_TRUE(ada_parse_var_clauses(row.operand, c, problem)) << row.operand << ": " << problem;
    EXPECT_EQ(c.designator, "P.X");
    EXPECT_EQ(c.init, row.init) << row.operand;
    EXPECT_EQ(c.ev, row.ev) << row.operand;
  }
}

TEST(AdaClauses, KeepOperandsWhole)
{
  AdaVarClauses c;
  std::string problem;
  ASSERT_TRUE(ada_parse_var_clauses("P.S, INIT = \"a, b\", EV = F (1, 2), DELTA = 5 %", c, problem));
  EXPECT_EQ(c.init_value, "\"a, b\"");
  EXPECT_EQ(c.ev_value, "F (1, 2)");
  EXPECT_EQ(c.delta, "5");
  EXPECT_TRUE(c.delta_percent);
  ASSERT_TRUE(ada_parse_var_clauses("P.C, INIT = ',', EV = ','", c, problem)) << problem;
  EXPECT_EQ(c.init_value, "','");
  ASSERT_TRUE(ada_parse_var_clauses("P.X, INIT FROM -1 TO P.Last + 1 STEP 2, EV = INIT", c, problem));
  EXPECT_EQ(c.from, "-1");
  EXPECT_EQ(c.to, "P.Last + 1");
  EXPECT_EQ(c.by, "2");
  ASSERT_TRUE(ada_parse_var_clauses("P.X, INIT (P.A(1)) WITH (1, 2), EV (P.Y) IN (3, 4)", c, problem));
  EXPECT_EQ(c.init_with, "P.A(1)");
  EXPECT_EQ(c.ev_with, "P.Y");
  EXPECT_EQ(c.ev_list.size(), 2u);
}

TEST(AdaClauses, RefuseFaultyForms)
{
  for (const char* operand : {"", "P.X, INIT = 1, INIT = 2", "P.X, EV = 1, EV = 2", "P.X, MIN = 1",
                              "P.X, EV = INIT", "P.X, INIT = 1, EV IN 2", "P.X, INIT FROM 1 STEP 2",
                              "P.X, INIT = 1, EV ==, DELTA = 1", "P.X, SOMETHING = 1"}) {
    AdaVarClauses c;
    std::string problem;
    EXPECT_FALSE(ada_parse_var_clauses(operand, c, problem)) << operand;
  }
}

TEST(AdaRandomTable, IsTheSameForOneStampAndCoversTheRangeEvenly)
{
  EXPECT_EQ(ada_random_table(1797540309ULL, 50), ada_random_table(1797540309ULL, 50));
  EXPECT_NE(ada_random_table(1797540309ULL, 50), ada_random_table(1797540310ULL, 50));
  // 100100 draws: each of the 1001 values about 100 times, none outside 0..1000.
  std::map<int, int> counts;
  for (int v : ada_random_table(42, 100100)) {
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 1000);
    ++counts[v];
  }
  EXPECT_EQ(counts.size(), 1001u);
  for (const auto& [value, count] : counts)
    EXPECT_LT(count, 200) << value;
}

// The value a record variant's mask text gives one component position.
TEST(AdaMaskField, ItemsByPosition)
{
  const struct {
    const char* text;
    int position;
    int value;
  } cases[] = {
      {"1,0,1,", 1, 1}, {"1,0,1,", 2, 0}, {"1,0,1,", 3, 1}, {"1,0,1,", 4, 0},  // past the end
      {"-2,3,", 1, -2}, {"-2,3,", 2, 3},  {"1,0", 2, 0},                          // no closing comma
      {"a,1,", 1, 0},   {"-,1,", 1, 0},   {"1-2,", 1, 0},  {"", 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ada_mask_field(c.text, c.position), c.value) << c.text << " at " << c.position;
}
