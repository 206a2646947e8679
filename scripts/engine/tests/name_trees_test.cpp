// The algebra of index ranges that lets an element's own declarations
// override those of its environments: subtraction of ranges into disjoint
// boxes, slicing of list values to a box, designator texts of boxes, and
// the order of the declarations of one name.
#include "foundation/messages.h"
#include "scripts/engine/name_trees.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> texts(const std::vector<IndexedName>& names)
{
  std::vector<std::string> out;
  for (const IndexedName& n : names)
    out.push_back(ptu_indexed_name_text(n));
  return out;
}

struct Subtraction {
  const char* a;
  const char* b;
  bool intersect;
  std::vector<std::string> outside;
};

class RangeSubtraction : public ::testing::TestWithParam<Subtraction> {};

TEST_P(RangeSubtraction, GivesTheDisjointBoxesOutsideTheOtherName)
{
  const Subtraction& c = GetParam();
  const IndexedName a = ptu_parse_designator(c.a);
  const IndexedName b = ptu_parse_designator(c.b);
  std::vector<IndexedName> outside;
  EXPECT_EQ(ptu_range_intersect(a, a.name_template, b, &outside), c.intersect);
  EXPECT_EQ(texts(outside), c.outside);
  // The subtracted name itself is left as it was.
  EXPECT_EQ(ptu_indexed_name_text(a), ptu_indexed_name_text(ptu_parse_designator(c.a)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RangeSubtraction,
    ::testing::Values(
        Subtraction{"T[1..10]", "T[3..5]", true, {"T[1..2]", "T[6..10]"}},
        Subtraction{"T[1..10]", "T[1..10]", true, {}},
        Subtraction{"T[1..10]", "T[20..30]", false, {}},
        Subtraction{"T[10..1]", "T[3..5]", true, {"T[1..2]", "T[6..10]"}},
        Subtraction{"T[1..10]", "T[10]", true, {"T[1..9]"}},
        Subtraction{"M[1..4][1..4]", "M[2..3][2..3]", true,
                    {"M[1][1..4]", "M[2..3][1]", "M[2..3][4]", "M[4][1..4]"}},
        Subtraction{"M[1..2][1..3]", "M[2][2]", true, {"M[1][1..3]", "M[2][1]", "M[2][3]"}},
        Subtraction{"M[1..2][1..3]", "M[1..2][4..5]", false, {}},
        Subtraction{"C['a'..'z']", "C['b'..'y']", true, {"C['a']", "C['z']"}},
        Subtraction{"x", "x", true, {}}));

TEST(RangeSubtraction, AnIndexThatIsNoConstantCoversTheWholeName)
{
  msg_load_bibli_catalogue();
  const IndexedName a = ptu_parse_designator("T[i]");
  const IndexedName b = ptu_parse_designator("T[1..3]");
  std::vector<IndexedName> outside;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(ptu_range_intersect(a, "T[]", b, &outside));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ARRINDENV"), std::string::npos);
  EXPECT_TRUE(outside.empty());
}

struct Slice {
  const char* origin;
  const char* part;
  const char* value;
  const char* sliced;
};

class ValueSlicing : public ::testing::TestWithParam<Slice> {};

TEST_P(ValueSlicing, CutsListsToTheElementsOfTheBox)
{
  const Slice& c = GetParam();
  std::string result = "unset";
  ASSERT_TRUE(ptu_slice_expected_value(ptu_parse_designator(c.origin),
                                       ptu_parse_designator(c.part), c.value, result));
  EXPECT_EQ(result, c.sliced);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueSlicing,
    ::testing::Values(Slice{"T[1..5]", "T[2..3]", "[1,2,3,4,5]", "[2,3]"},
                      Slice{"T[1..5]", "T[4..4]", "[1,2,3,4,5]", "4"},
                      Slice{"T[1..5]", "T[3..2]", "[1,2,3,4,5]", "[3,2]"},
                      Slice{"T[1..5]", "T[2..3]", "0", "0"},
                      Slice{"T[1..5]", "T[2..3]", "", ""},
                      // A descending origin lists its first written index first.
                      Slice{"T[5..1]", "T[1..2]", "[50,40,30,20,10]", "[10,20]"},
                      Slice{"M[1..2][1..3]", "M[2][2..3]", "[[1,2,3],[4,5,6]]", "[5,6]"},
                      Slice{"M[1..2][1..3]", "M[1..2][3]", "[[1,2,3],[4,5,6]]", "[3,6]"},
                      Slice{"M[1..2][1..3]", "M[1][1..3]", "[7,8]", "7"},
                      Slice{"T[2][1..3]", "T[2][2..3]", "[1,2,3]", "[2,3]"}));

TEST(DesignatorText, WritesEachIndexIntoItsPlaceholder)
{
  EXPECT_EQ(ptu_indexed_name_text(ptu_parse_designator("s.f[0..3].g")), "s.f[0..3].g");
  EXPECT_EQ(ptu_indexed_name_text(ptu_parse_designator("T[1,2..3]")), "T[1,2..3]");
  EXPECT_EQ(ptu_indexed_name_text(ptu_parse_designator("T[a[1]]")), "T[a[1]]");
  EXPECT_EQ(ptu_indexed_name_text(ptu_parse_designator("T[-3..-1]")), "T[-3..-1]");
}

// Names an environment must refuse when read: a literal bound beyond an int
// (the whole int range itself fits), an index the parser gives up on.
TEST(DesignatorText, TellsTheNamesThatCannotBeWrittenBack)
{
  const IndexedName widest = ptu_parse_designator("T[-2147483648..2147483647]");
  EXPECT_TRUE(widest.bounds_fit);
  EXPECT_EQ(ptu_indexed_name_text(widest), "T[-2147483648..2147483647]");
  for (const char* d : {"T[1..2147483648]", "T[-2147483649..0]", "T[99999999999999999999]",
                        "M[0..1][1..2222222222222]"})
    EXPECT_FALSE(ptu_parse_designator(d).bounds_fit) << d;
  for (const char* d : {"T[1..N]", "T[i]", "T['a'..'z']", "T[1,2..3]"})
    EXPECT_TRUE(ptu_indexed_name_complete(ptu_parse_designator(d))) << d;
  for (const char* d : {"T[1..\x9f" "10]", "T[0x1..0x4]", "T['a'..'\\n']"})
    EXPECT_FALSE(ptu_indexed_name_complete(ptu_parse_designator(d))) << d;
}

TEST(NameTree, KeepsAnOrderedChainSortedByRanges)
{
  NameTree tree;
  for (const char* d : {"T[6..10]", "T[1..2]", "T[3..5]"}) {
    IndexedName n = ptu_parse_designator(d);
    const std::string key = n.name_template;
    tree.insert(key, n, "", true);
  }
  std::vector<std::string> order;
  for (const NameEntry& e : *tree.chain("T[]"))
    order.push_back(ptu_indexed_name_text(e.name));
  EXPECT_EQ(order, (std::vector<std::string>{"T[1..2]", "T[3..5]", "T[6..10]"}));
}

TEST(NameTree, FindsANameByTemplateWithParenthesesAsBrackets)
{
  NameTree tree;
  IndexedName n = ptu_parse_designator("T[1..5]");
  tree.insert(n.name_template, n, "int", false);
  const IndexedName inside = ptu_parse_designator("T[3]");
  const IndexedName outside = ptu_parse_designator("T[8]");
  const NameEntry* found = tree.find(inside, "T()", true);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->label, "int");
  EXPECT_EQ(tree.find(outside, "T[]", true), nullptr);
  EXPECT_NE(tree.find(outside, "T[]", false), nullptr);
  EXPECT_EQ(tree.find(inside, "U[]", false), nullptr);
}

}  // namespace
