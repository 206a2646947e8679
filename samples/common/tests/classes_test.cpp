// List and PhoneNumber: the ring of items, a full list, the digits of a number.
#include "samples/common/list.h"
#include "samples/common/phonenumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(List, WalksItsItemsInARing) {
  int items[3] = {1, 2, 3};
  List list(3);
  EXPECT_EQ(list.getCurrent(), nullptr);
  for (int& i : items) ASSERT_TRUE(list.addItem(&i));
  EXPECT_EQ(list.getCurrent(), &items[0]);
  list.goNext();
  list.goNext();
  EXPECT_EQ(list.getCurrent(), &items[2]);
  list.goNext();
  EXPECT_EQ(list.getCurrent(), &items[0]);
  list.goPrevious();
  EXPECT_EQ(list.getCurrent(), &items[2]);
  list.goFirst();
  list.goLast();
  EXPECT_EQ(list.getCurrent(), &items[2]);
}

TEST(List, RefusesAnItemPastItsCapacity) {
  int items[3] = {};
  List list(2);
  EXPECT_TRUE(list.addItem(&items[0]));
  EXPECT_TRUE(list.addItem(&items[1]));
  EXPECT_FALSE(list.addItem(&items[2]));
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.item(2), nullptr);
}

TEST(List, RemovingTheCurrentItemMakesTheNextOneCurrent) {
  int items[3] = {};
  List list(3);
  for (int& i : items) list.addItem(&i);
  list.goNext();
  list.removeCurrent();
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.getCurrent(), &items[2]);
  list.removeCurrent();
  EXPECT_EQ(list.getCurrent(), &items[0]);
  list.removeCurrent();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.getCurrent(), nullptr);
  EXPECT_TRUE(list.addItem(&items[1]));
}

TEST(PhoneNumber, TakesDigitsUpToItsLimit) {
  PhoneNumber n(3);
  EXPECT_EQ(n.addDigit('5'), 1);
  EXPECT_EQ(n.addDigit('5'), 1);
  EXPECT_EQ(n.addDigit('1'), 1);
  EXPECT_EQ(n.addDigit('9'), 0);
  EXPECT_FALSE(n.isFull());
  EXPECT_STREQ(n.text(), "551");
  EXPECT_EQ(n[2], '1');
  EXPECT_EQ(n[3], '\0');
  EXPECT_EQ(n[-1], '\0');
}

TEST(PhoneNumber, RaisesIsEmptyWhenNoDigitIsLeftToRemove) {
  PhoneNumber n(10);
  n.addDigit('7');
  n.removeDigit();
  EXPECT_TRUE(n.isEmpty());
  EXPECT_STREQ(n.text(), "");
  EXPECT_THROW(n.removeDigit(), IsEmpty);
}

TEST(PhoneNumber, TakesATextOfAnyLengthWhole) {
  PhoneNumber n(10);
  n = "012345678901234567890";
  EXPECT_STREQ(n.text(), "012345678901234567890");
  EXPECT_EQ(n.limit(), 21);
  EXPECT_EQ(n.size(), 0);
  n.clearNumber();
  n = "5550001";
  EXPECT_STREQ(n.text(), "5550001");
  EXPECT_EQ(n.limit(), 7);
}

}  // namespace
