// Items of the annotated structure: their source order, and the list form
// that lines going backwards impose.
#include "instrument/c/rik.h"

#include "instrument/c/alpha.h"
#include "instrument/c/fdc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

RikItem item_at(uint32_t line, uint32_t column, const char* name, uint32_t logical = 0) {
  RikItem item;
  item.kind = RIK_LINK;
  item.name = name;
  item.start = ModifPos{line, column};
  item.end = item.start;
  item.first_line = logical ? logical : line;
  return item;
}

std::string names(const fdc_file* f) {
  std::string out;
  for (const RikItem* i : rik_items(f)) out += i->name;
  return out;
}

TEST(RikItems, KeepSourceOrderOuterFirstAndLaterFirstOnTies) {
  rik_free_all();
  fdc_file f;
  f.name = alpha_intern("s.c");
  rik_add_item(&f, item_at(3, 1, "c"), 10);
  rik_add_item(&f, item_at(1, 5, "b"), 10);
  rik_add_item(&f, item_at(1, 2, "a"), 10);
  rik_add_item(&f, item_at(3, 1, "C"), 20);  // a greater order: an enclosing construct
  rik_add_item(&f, item_at(3, 1, "d"), 10);  // same place and order: added later, first
  rik_add_item(&f, item_at(9, 1, "z"), 1);
  EXPECT_EQ(names(&f), "abCdcz");
  EXPECT_FALSE(f.list_form);
  rik_free_all();
}

TEST(RikItems, LinesGoingBackwardsSwitchToTheListOnce) {
  rik_free_all();
  fdc_file f;
  f.name = alpha_intern("gen.c");
  rik_add_item(&f, item_at(1, 1, "a", 10), 1);
  testing::internal::CaptureStderr();
  rik_add_item(&f, item_at(2, 1, "b", 4), 1);
  rik_add_item(&f, item_at(3, 1, "c", 2), 1);
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(f.list_form);
  EXPECT_EQ(messages,
            "Kolvane <unnamed binary> - WARNING: Lines added by a code generator, resulting #line are not monoton in "
            "source file gen.c\n");
  rik_free_all();
}

TEST(RikItems, BranchCouplesNeedABranch) {
  RikBranchRef b = rik_branch_new(7, SUM_MODIFIED);
  rik_branch_add_couple(b.get(), 7, 9);
  rik_branch_add_couple(b.get(), 8, 10);
  EXPECT_EQ(b->couples.size(), 2u);
  EXPECT_EXIT(rik_branch_add_couple(nullptr, 1, 2), testing::ExitedWithCode(9),
              "INTERNAL ERROR: Bad branch while adding a branches couple");
}

}  // namespace
