// Interned texts and counted lists.
#include "instrument/c/alpha.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Alpha, OneRecordPerDistinctText) {
  alpha_table* table = nullptr;
  alpha_table_init(&table);
  alpha* a = alpha_intern("name", table);
  EXPECT_EQ(alpha_intern("name", table), a);
  EXPECT_NE(alpha_intern("Name", table), a);
  EXPECT_EQ(alpha_intern("", table), nullptr);
  EXPECT_EQ(alpha_intern(static_cast<const char*>(nullptr), table), nullptr);
  EXPECT_EQ(a->marks, 0u);
  EXPECT_EQ(a->length, 4u);
  alpha_table_free(table);
}

TEST(Alpha, HashOfOneLetter) {
  uint32_t bucket, length;
  alpha_hash("a", &bucket, &length);
  EXPECT_EQ(bucket, 0x4A4A4A2Bu % 250);
  EXPECT_EQ(bucket, 135u);
  EXPECT_EQ(length, 1u);
}

TEST(Alpha, ChainsAreOrderedByLengthThenCreation) {
  // Find two texts of three letters and one of two letters that share a bucket.
  auto bucket_of = [](const std::string& s) {
    uint32_t b, l;
    alpha_hash(s, &b, &l);
    return b;
  };
  std::string two = "aa", three_a, three_b;
  uint32_t target = bucket_of(two);
  for (char x = 'a'; x <= 'z' && three_b.empty(); ++x)
    for (char y = 'a'; y <= 'z' && three_b.empty(); ++y)
      for (char z = 'a'; z <= 'z' && three_b.empty(); ++z) {
        std::string s{x, y, z};
        if (bucket_of(s) != target) continue;
        (three_a.empty() ? three_a : three_b) = s;
      }
  ASSERT_FALSE(three_b.empty());
  alpha_table* table = nullptr;
  alpha_table_init(&table);
  alpha* first = alpha_intern(three_a, table);
  alpha* second = alpha_intern(three_b, table);
  alpha* shorter = alpha_intern(two, table);
  EXPECT_EQ(table->buckets[target], shorter);
  EXPECT_EQ(shorter->next, first);
  EXPECT_EQ(first->next, second);
  alpha_table_free(table);
}

TEST(CountedList, CountsRepeatedKeysInOneCell) {
  int a = 0, b = 0;
  counted_list* list = nullptr;
  EXPECT_EQ(counted_list_add(&list, &a), 1u);
  EXPECT_EQ(counted_list_add(&list, &b), 1u);
  EXPECT_EQ(counted_list_add(&list, &a), 2u);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->key, &a);
  EXPECT_EQ(list->count, 2u);
  ASSERT_NE(list->next, nullptr);
  EXPECT_EQ(list->next->key, &b);
  EXPECT_EQ(list->next->next, nullptr);
  EXPECT_EQ(counted_list_free(list), nullptr);
}

}  // namespace
