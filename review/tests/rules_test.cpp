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
  const std::vector<std::pair<int, const char*>> named = {
      {CRC_10_10, "CRC_10_10"},     {CRC_10_11, "CRC_10_11"},     {CRC_20_30, "CRC_20_30"},
      {CRC_40_10, "CRC_40_10"},     {CRC_50_20, "CRC_50_20"},     {CRC_50_40, "CRC_50_40"},
      {CRC_60_50, "CRC_60_50"},     {CRC_80_20, "CRC_80_20"},     {CRC_80_40, "CRC_80_40"},
      {CRC_80_110, "CRC_80_110"},   {CRC_100_10, "CRC_100_10"},   {CRC_110_10, "CRC_110_10"},
      {CRC_130_70, "CRC_130_70"},   {CRC_140_10, "CRC_140_10"},   {CRC_140_20, "CRC_140_20"},
      {CRC_150_41, "CRC_150_41"},   {CRC_160_60, "CRC_160_60"},   {CRC_160_80, "CRC_160_80"},
      {CRC_190_80, "CRC_190_80"},   {CRC_190_160, "CRC_190_160"}, {CRC_190_170, "CRC_190_170"},
      {CRC_200_50, "CRC_200_50"},   {CRC_200_100, "CRC_200_100"}, {CRC_200_120, "CRC_200_120"},
      {CRC_990_10, "CRC_990_10"}};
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
