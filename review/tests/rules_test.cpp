// The coding-rule catalogue: lookups, order, settings and parameter functions.
#include "capture.h"

#include <vector>

namespace {

class RuleCatalogue : public ReviewFixture {};

TEST_F(RuleCatalogue, HoldsItsRulesInAscendingOrderOfTheirIdentifiers) {
  for (int i = 1; i < RULE_COUNT; ++i)
    EXPECT_LT(rule_name_compare(rule_entry(i - 1)->identifier, rule_entry(i)->identifier), 0)
        << rule_entry(i)->identifier;
  EXPECT_STREQ(rule_entry(0)->identifier, "CRC_10_10");
  EXPECT_STREQ(rule_entry(RULE_COUNT - 1)->identifier, "CRC_990_10");
}

TEST_F(RuleCatalogue, NamesItsIndexesAsTheCatalogueDoes) {
#define NAMED(rule) {rule, #rule}
  const std::vector<std::pair<int, const char*>> named = {
      NAMED(CRC_10_10), NAMED(CRC_10_11), NAMED(CRC_20_20), NAMED(CRC_20_30), NAMED(CRC_30_40),
      NAMED(CRC_40_10), NAMED(CRC_40_20), NAMED(CRC_50_20), NAMED(CRC_50_40), NAMED(CRC_60_30),
      NAMED(CRC_60_31), NAMED(CRC_60_40), NAMED(CRC_60_50), NAMED(CRC_70_10), NAMED(CRC_80_10),
      NAMED(CRC_80_11), NAMED(CRC_80_20), NAMED(CRC_80_30), NAMED(CRC_80_40), NAMED(CRC_80_50),
      NAMED(CRC_80_51), NAMED(CRC_80_60), NAMED(CRC_80_110), NAMED(CRC_80_120), NAMED(CRC_80_500),
      NAMED(CRC_90_10), NAMED(CRC_90_20), NAMED(CRC_90_30), NAMED(CRC_90_100), NAMED(CRC_100_10),
      NAMED(CRC_100_11), NAMED(CRC_100_20), NAMED(CRC_100_30), NAMED(CRC_100_40), NAMED(CRC_100_60),
      NAMED(CRC_110_10), NAMED(CRC_110_20), NAMED(CRC_110_30), NAMED(CRC_110_40), NAMED(CRC_110_41),
      NAMED(CRC_110_50), NAMED(CRC_120_10), NAMED(CRC_120_30), NAMED(CRC_120_40), NAMED(CRC_120_41),
      NAMED(CRC_120_50), NAMED(CRC_120_60), NAMED(CRC_120_61), NAMED(CRC_120_70), NAMED(CRC_120_80),
      NAMED(CRC_120_90), NAMED(CRC_120_100), NAMED(CRC_120_130), NAMED(CRC_120_510),
      NAMED(CRC_120_520), NAMED(CRC_120_530), NAMED(CRC_120_550), NAMED(CRC_130_10),
      NAMED(CRC_130_11), NAMED(CRC_130_30), NAMED(CRC_130_70), NAMED(CRC_140_10), NAMED(CRC_140_20),
      NAMED(CRC_140_30), NAMED(CRC_140_40), NAMED(CRC_140_50), NAMED(CRC_140_60), NAMED(CRC_140_70),
      NAMED(CRC_140_71), NAMED(CRC_140_80), NAMED(CRC_140_81), NAMED(CRC_140_82), NAMED(CRC_140_83),
      NAMED(CRC_140_90), NAMED(CRC_140_91), NAMED(CRC_140_92), NAMED(CRC_140_100), NAMED(CRC_150_10),
      NAMED(CRC_150_20), NAMED(CRC_150_30), NAMED(CRC_150_31), NAMED(CRC_150_40), NAMED(CRC_150_41),
      NAMED(CRC_150_50), NAMED(CRC_150_100), NAMED(CRC_160_10), NAMED(CRC_160_30), NAMED(CRC_160_40),
      NAMED(CRC_160_50), NAMED(CRC_160_60), NAMED(CRC_160_70), NAMED(CRC_160_80), NAMED(CRC_160_90),
      NAMED(CRC_160_100), NAMED(CRC_170_40), NAMED(CRC_170_50), NAMED(CRC_180_10), NAMED(CRC_180_40),
      NAMED(CRC_190_10), NAMED(CRC_190_30), NAMED(CRC_190_40), NAMED(CRC_190_50), NAMED(CRC_190_60),
      NAMED(CRC_190_80), NAMED(CRC_190_90), NAMED(CRC_190_100), NAMED(CRC_190_110),
      NAMED(CRC_190_120), NAMED(CRC_190_130), NAMED(CRC_190_140), NAMED(CRC_190_150),
      NAMED(CRC_190_160), NAMED(CRC_190_170), NAMED(CRC_200_10), NAMED(CRC_200_50),
      NAMED(CRC_200_100), NAMED(CRC_200_120), NAMED(CRC_990_10)};
#undef NAMED
  for (const auto& [index, identifier] : named) EXPECT_STREQ(rule_entry(index)->identifier, identifier);
}

TEST_F(RuleCatalogue, FindsRulesIgnoringCaseAndLeadingZeros) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"CRC_120_10", 68}, {"crc_120_10", 68}, {"CRC_120_010", 68}, {"CRC_90_10", 51},
      {"CRC_100_10", 55}, {"CRC_10_10", 0},   {"CRC_990_10", 168}, {"CRC_0_0", -1},
      {"CRC_1000_1", -1}, {"CRC_999_1", -1},  {"", -1},            {"CRC_10_1", -1}};
  for (const auto& [name, index] : cases) {
    const RuleEntry* e = rule_find(name);
    EXPECT_EQ(e ? e->index : -1, index) << name;
  }
}

TEST_F(RuleCatalogue, FallsBackWhenARuleOrSettingIsMissing) {
  EXPECT_EQ(rule_label(200), "UNDEFINED");
  EXPECT_EQ(rule_message(-1), "??text not found??");
  EXPECT_EQ(rule_param(0), "param not found??");
  EXPECT_EQ(rule_category(RULE_COUNT), "");
  EXPECT_EQ(rule_severity(RULE_COUNT), 0);
  EXPECT_EQ(rule_label(83), "CRC_120_510");
  EXPECT_EQ(rule_severity(83), 1);
  EXPECT_EQ(rule_category(83), "Expressions");
  EXPECT_EQ(rule_repeat(30), 1);  // CRC_60_31
  EXPECT_EQ(rule_param_lists_name("x", 500), 0);
}

TEST_F(RuleCatalogue, TakesOnlyTheFirstRuleElementForARule) {
  rule_configure("CRC_10_10", "", "first", "", 1, 0, "Mine", nullptr);
  rule_configure("crc_10_10", "L2", "second", "p", 2, 3, "Other",
                 [](const std::string& t) { console_out(t); });
  rule_configure("CRC_999_1", "L", "m", "p", 0, 0, "", [](const std::string& t) { console_out(t); });
  EXPECT_EQ(rule_label(0), "");  // configured with an empty label: not the identifier
  EXPECT_EQ(rule_message(0), "first");
  EXPECT_EQ(rule_category(0), "Mine");
  EXPECT_EQ(rule_severity(0), 1);
  EXPECT_EQ(out,
            "rule already set name:  crc_10_10\n     label: L2\n     errmsg:second\n     param: p\n"
            "     severity:  2\n     repeat:   3\n"
            "rule not found name:  CRC_999_1\n     label: L\n     errmsg:m\n     param: p\n"
            "     severity:  0\n     repeat:   0\n");
}

TEST_F(RuleCatalogue, ListParametersAreTestedByWholeNames) {
  rule_configure("CRC_200_100", "", "", "malloc , free", 2, 0, "", nullptr);
  rule_apply_default_params();
  EXPECT_EQ(rule_param(CRC_200_100), ",malloc,free,");
  EXPECT_EQ(rule_param_lists_name("free", CRC_200_100), 1);
  EXPECT_EQ(rule_param_lists_name("calloc", CRC_200_100), 0);
  EXPECT_EQ(rule_param_lists_name("fre", CRC_200_100), 0);
  // Untouched rules get their defaults, with doubled commas at both ends.
  EXPECT_EQ(rule_param(CRC_200_50), ",,errno,,");
  EXPECT_EQ(rule_param_lists_file("C:\\inc/sys/stdio.h", CRC_200_120), 1);
  EXPECT_EQ(rule_param_lists_file("C:\\inc\\time.h", CRC_200_120), 1);
  EXPECT_EQ(rule_param_lists_file("stdio.hpp", CRC_200_120), 0);
}

TEST_F(RuleCatalogue, DefaultParametersSetTheIdentifierLengthAndConfusionTable) {
  rule_apply_default_params();
  EXPECT_EQ(rule_param_lists_name("calloc", CRC_200_100), 1);
  EXPECT_EQ(rule_link_name_length(), 31);
  const auto& table = rule_confusion_table();
  const std::vector<std::pair<char, char>> mapped = {{'l', '1'}, {'I', '1'}, {'1', '1'}, {'O', '0'},
                                                     {'Z', '2'}, {'S', '5'}, {'h', 'n'}, {'H', 'N'},
                                                     {'a', 'a'}, {'n', 'n'}};
  for (const auto& [from, to] : mapped) EXPECT_EQ(table[(unsigned char)from], (unsigned char)to) << from;
  rule_configure("CRC_50_10", "", "", "40", 2, 0, "", nullptr);
  EXPECT_EQ(rule_link_name_length(), 40);
}

}  // namespace
