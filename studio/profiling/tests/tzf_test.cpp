// The performance-profiling reader and model: records, tests, merging, top
// functions, sorting and percentages.
#include "profload.h"
#include "tzf.h"

#include "testkit.h"

#include <QTemporaryDir>

namespace {

class TZFTestFixture : public ::testing::Test {
protected:
  void SetUp() override { TZF::resetShared(); }
  TZF& read(const char* text) {
    sets.push_back(std::make_unique<TZF>(db.blocks()));
    TZF& set = *sets.back();
    set.setFileName(QStringLiteral("t.tzf"), 0);
    for (const QByteArray& line : QByteArray(text).split('\n')) set.parseLine(line);
    return set;
  }
  ProfDatabase db;
  MessageCatcher caught;
  std::vector<std::unique_ptr<TZF>> sets;
};

TEST_F(TZFTestFixture, SamplesAddUpPerFunctionAndTest) {
  TZF& s = read("QU \"us\" \"n\"\nQT\nQD \"today\"\nQS a 41\nQF 1 1 A0 B0\nQF 2 2 1,0 3\nQF 1 2 1 1 2 3\nQT\nQF 1 1 0 0");
  ASSERT_EQ(s.tests().size(), 2u);
  const TZFTest& t = *s.tests()[0];
  EXPECT_EQ(t.name(), QStringLiteral("Test #1 (n)"));
  EXPECT_EQ(t.date(), QStringLiteral("today"));
  ASSERT_EQ(t.routines().records().size(), 2u);
  const TZFRoutine& main = *t.routines().records()[0];
  EXPECT_EQ(main.calls, 3u);
  EXPECT_EQ(main.fTime, 11u);
  EXPECT_EQ(main.fdTime, 12u);
  EXPECT_EQ(main.min, 2u);
  EXPECT_EQ(main.max, 3u);
  EXPECT_EQ(main.fileName(), QStringLiteral("src/a.c"));
  EXPECT_EQ(main.line(), 120u);
  const TZFRoutine& grow = *t.routines().records()[1];
  EXPECT_EQ(grow.fTime, 1ull << 32);
  EXPECT_FALSE(grow.hasMin());
  EXPECT_EQ(grow.max, 0u);
  EXPECT_EQ(t.total, (1ull << 32) + 11);
  EXPECT_EQ(s.tests()[1]->name(), QStringLiteral("Test #2"));
  EXPECT_EQ(s.tests()[1]->routines().records().size(), 1u);
  EXPECT_EQ(s.unit(), QStringLiteral("us"));
  EXPECT_TRUE(caught.messages.isEmpty()) << caught.messages.join('\n').toStdString();
}

TEST_F(TZFTestFixture, BlockSelectionAndItsFailures) {
  TZF& s = read("QU \"ns\" \"m\"\nQT \"\"\nQF 1 1 1 1\nQS 1 2 3 4 5 6 7 8 9 a b\nQF 1 1 1 1\nQS a 41\nQF 9 1 1 1\n"
                "QF 1 0 1 1\n\nQS a 4x\nQF 1 1 1 1\nQS 7 7\nQF 1 1 1 1");
  EXPECT_EQ(caught.messages, QStringList({
    "error t.tzf:4: internal error: sf_id overflow",
    "error t.tzf:7: message id (9) doesn't match any one in current tsf...",
    "error t.tzf:8: message id (1) has been hit 0 times, it's ignored...",
    "error t.tzf:9: unknown opcode",
    "error t.tzf:10: bad number",
    "warning t.tzf:12: tsf not found (QS)",
  }));
  const TZFTest& t = *s.tests()[0];
  EXPECT_EQ(t.name(), QStringLiteral(" (m)"));
  EXPECT_TRUE(t.staticFilesMissing);
  // A QS whose number failed selects no block: its QF record is left out.
  EXPECT_TRUE(t.routines().records().empty());
}

TEST_F(TZFTestFixture, DataSetsOfOneLoadShareTheTestCounter) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("p.tzf"));
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("junk before\nQU \"ns\" \"n\"\nQT\nQT\nQT\n QU \"us\" \"n2\"\nQU \"ns\" \"m\"\nQT\n");
  file.close();
  std::vector<std::unique_ptr<TZF>> loaded;
  ASSERT_TRUE(loadTZFFile(name, db.blocks(), loaded));
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0]->unit(), QStringLiteral("us"));
  QStringList names;
  for (const auto& set : loaded)
    for (const auto& t : set->tests()) names << t->name();
  EXPECT_EQ(names, QStringList({"Test #1 (n)", "Test #2", "Test #3", "Test #4 (m)"}));
  EXPECT_TRUE(caught.messages.isEmpty()) << caught.messages.join('\n').toStdString();
}

TEST_F(TZFTestFixture, MergingTopFunctionsAndOrders) {
  TZF& s = read("QU \"ns\" \"n\"\nQS a 41\nQT\nQF 1 2 c3 c3 5 9\nQF 2 1 e1 e1\nQT\nQF 1 3 8 8 4 7\nQF 5 1 2 2 1 1\nQT\nQF 2 9 9 9");
  s.tests()[2]->enabled = false;
  s.mergeTests();
  ASSERT_EQ(s.merged()->records().size(), 3u);
  const TZFRoutine& f = *s.merged()->records()[0];
  EXPECT_EQ(f.calls, 5u);
  EXPECT_EQ(f.min, 4u);
  EXPECT_EQ(f.max, 9u);
  // F times 60 + 8, 30, 2 of 100: 2 % stops the walk.
  auto top = s.topRoutines(7);
  EXPECT_EQ(s.total(), 100u);
  ASSERT_TRUE(top);
  ASSERT_EQ(top->records().size(), 2u);
  EXPECT_EQ(top->records()[0]->fTime, 68u);
  EXPECT_EQ(top->records()[1]->fTime, 30u);
  for (auto& t : s.tests()) t->enabled = false;
  EXPECT_FALSE(s.topRoutines(7));
  EXPECT_EQ(s.total(), 0u);

  // Unknown minimums sort first from the largest; key 0 orders by file, then line.
  for (auto& t : s.tests()) t->enabled = true;
  s.mergeTests();
  TZFSortedList byMin(*s.merged(), TZFSortOrder{8, false}, true);
  byMin.sort();
  EXPECT_FALSE(byMin.records()[0]->hasMin());
  TZFSortedList byName(*s.merged(), TZFSortOrder{0, false}, true);
  byName.sort();
  EXPECT_EQ(byName.records()[0]->definition->name(), QStringLiteral("main ([Ljava/lang/String;)V"));
  EXPECT_EQ(byName.records()[1]->definition->name(), QStringLiteral("main"));
  EXPECT_EQ(byName.records()[2]->definition->name(), QStringLiteral("grow"));
}

TEST(TZFPercent, RoundsToHundredthsWithMarks) {
  const struct {
    uint64_t value, total;
    const char* text;
  } cases[] = {
    {1, 3, "33.33"}, {2, 3, "66.67"}, {1, 1000000, "<0.01"}, {999999, 1000000, ">99.99"}, {5, 5, "100.00"},
    {0, 5, "0.00"},  {7, 0, "0.00"},  {1, 20000, "<0.01"},   {10, 4, "250.00"},
    // Past 1.8e15 a 64-bit value × 10000 would wrap.
    {3000000000000000000ull, 9000000000000000000ull, "33.33"},
    {18446744073709551615ull, 18446744073709551615ull, "100.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(percent(c.value, c.total).text(), QString::fromLatin1(c.text)) << c.value << "/" << c.total;
  TZFRoutine r;
  EXPECT_EQ(average(r), 0u);
  r.calls = 3;
  r.fTime = 10;
  EXPECT_EQ(average(r), 3u);
}

}  // namespace
