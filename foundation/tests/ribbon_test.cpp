// Tests of ribbons and the string-id store.
#include "foundation/ribbon.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

namespace {

std::string text_of(const RibbonEntry* e, const Ribbon* r) {
  std::string out;
  ribbon_get_text(e, out, r);
  return out;
}

TEST(Ribbon, InterningGivesOneEntryPerText) {
  Ribbon* r = nullptr;
  RibbonEntry* abc = ribbon_intern("abc", r);
  ASSERT_NE(r, nullptr);
  RibbonEntry* again = ribbon_intern("abc", r);
  EXPECT_EQ(abc, again);
  // The characters were stored once: the next text starts right after.
  RibbonEntry* ab = ribbon_intern("ab", r);
  EXPECT_EQ(ab->start, 3);
  EXPECT_EQ(text_of(ab, r), "ab");
  EXPECT_EQ(ribbon_intern("", r)->length, 0);
  EXPECT_EQ(ribbon_intern("", r), ribbon_intern("", r));
}

TEST(Ribbon, ManyTextsOfMixedLengthsStayDistinctAndFindable) {
  Ribbon* r = nullptr;
  std::mt19937 rng(11);
  std::map<std::string, RibbonEntry*> seen;
  for (int i = 0; i < 4000; ++i) {
    // Short texts collide often; lengths 45..70 straddle the last chain.
    std::string text(rng() % 2 ? rng() % 4 : 45 + rng() % 26, 'a');
    for (char& c : text) c = char('a' + rng() % 3);
    RibbonEntry* e = ribbon_intern(text, r);
    auto [it, fresh] = seen.emplace(text, e);
    EXPECT_EQ(it->second, e) << text;
    EXPECT_EQ(text_of(e, r), text);
  }
  std::set<RibbonEntry*> entries;
  for (auto& [text, e] : seen) entries.insert(e);
  EXPECT_EQ(entries.size(), seen.size());
}

TEST(Ribbon, PagesBeyondAMillionCharacters) {
  Ribbon* r = nullptr;
  const std::string block(999'999, 'x');
  ribbon_intern(block, r);
  RibbonEntry* e = ribbon_intern("yz", r);
  EXPECT_EQ(e->start, 999'999);
  EXPECT_EQ(ribbon_get_char(1'000'000, r), 'z');
  EXPECT_EQ(text_of(e, r), "yz");
  EXPECT_EXIT(ribbon_get_char(5'000'000, r), testing::ExitedWithCode(9), "DEBORUBAN");
}

TEST(Ribbon, CompareOrdersTextsAgainstEntries) {
  Ribbon* r = nullptr;
  RibbonEntry* abc = ribbon_intern("abc", r);
  EXPECT_EQ(ribbon_compare(abc, "abd", r), 1);
  EXPECT_EQ(ribbon_compare(abc, "ab", r), -1);
  EXPECT_EQ(ribbon_compare(abc, "abc", r), 0);
  EXPECT_EQ(ribbon_compare(abc, "", r), -1);
  EXPECT_EQ(ribbon_compare(abc, "abca", r), 1);
  EXPECT_EQ(ribbon_compare(abc, "ab\x80", r), -1);  // signed characters
  EXPECT_EQ(ribbon_compare(nullptr, "abc", r), 1);
  RibbonEntry* call = ribbon_intern("a(1)", r);
  EXPECT_EQ(ribbon_compare_brackets(call, "a[1]", r), 0);
  EXPECT_EQ(ribbon_compare_brackets(call, "", r), 1);
  EXPECT_EQ(ribbon_compare(call, "a[1]", r), 1);
}

TEST(Ribbon, ClearForgetsEntriesAndReusesStorage) {
  Ribbon* r = nullptr;
  ribbon_intern("first", r);
  ribbon_clear(r);
  RibbonEntry* e = ribbon_intern("second", r);
  EXPECT_EQ(e->start, 0);
  EXPECT_EQ(text_of(e, r), "second");
  ribbon_clear(nullptr);
}

TEST(Ribbon, GlobalRibbonAndFaults) {
  RibbonEntry* e = ribbon_intern_global("global text");
  EXPECT_EQ(ribbon_intern_global("global text"), e);
  std::string out;
  ribbon_text(e, out);
  EXPECT_EQ(out, "global text");
  EXPECT_EQ(ribbon_compare_global(e, "global text"), 0);
  EXPECT_EXIT(ribbon_get_char(0, nullptr), testing::ExitedWithCode(9), "RUBNOTINI");
  EXPECT_EXIT(ribbon_get_text(nullptr, out, ribbon_global()), testing::ExitedWithCode(9),
              "DEBORUBAN");
}

TEST(StringIds, EqualTextsShareOneStoredCopy) {
  strid_init();
  std::string name = "identifier";
  const char* a = strid_get(name.c_str());
  name[0] = 'I';  // the caller's buffer changes; the stored copy does not
  EXPECT_STREQ(a, "identifier");
  EXPECT_EQ(strid_get("identifier"), a);
  EXPECT_NE(strid_get("Identifier"), a);
  EXPECT_EQ(strid_get(""), nullptr);
  EXPECT_EQ(strid_get(nullptr), nullptr);
  EXPECT_STREQ(strid_or_empty(nullptr), "");
  EXPECT_EQ(strid_find("never stored"), nullptr);
  EXPECT_EQ(strid_find("identifier"), a);
}

TEST(StringIds, StoredTextsNeverMove) {
  std::map<std::string, const char*> stored;
  for (int i = 0; i < 30000; ++i) {
    const std::string text = "name_" + std::to_string(i);
    stored[text] = strid_get(text.c_str());
  }
  const std::string big(150000, 'q');
  const char* b = strid_get(big.c_str());
  EXPECT_EQ(std::string(b), big);
  for (auto& [text, p] : stored) {
    ASSERT_STREQ(p, text.c_str());
    ASSERT_EQ(strid_get(text.c_str()), p);
  }
}

}  // namespace
