// The memory-profiling reader and model: records, folding, pages, leaks,
// summaries, Java snapshots, and the messages of what does not fit.
#include "profload.h"
#include "tmf.h"

#include "testkit.h"

#include <QTemporaryDir>

#include <algorithm>

namespace {

// A number as the result files write it, least significant digit first.
QByteArray lsb(uint32_t v) {
  QByteArray text = QByteArray::number(v, 16);
  std::reverse(text.begin(), text.end());
  return text;
}

class TMFTestFixture : public ::testing::Test {
protected:
  void SetUp() override { TMF::resetShared(); }
  // One unit read from the text, finished.
  TMF& read(const char* text) {
    units.push_back(std::make_unique<TMF>(db.blocks()));
    TMF& unit = *units.back();
    unit.setSource(QStringLiteral("t.tmf"), 0, nullptr);
    QByteArray all(text);
    if (all.endsWith('\n')) all.chop(1);
    for (const QByteArray& line : all.split('\n')) unit.parseLine(line, false);
    unit.finish(false);
    return unit;
  }
  ProfDatabase db;
  MessageCatcher caught;
  std::vector<std::unique_ptr<TMF>> units;
};

TEST_F(TMFTestFixture, TestsAreNumberedAndTheFirstOfANodeCarriesItsName) {
  TMF& a = read("PU \"node1\"\nPT\nPT\nPT \"named\" \"2024-01-01\"");
  TMF& b = read("PU \"-xJxAxVxAx-java\" \"node7\"\nPV 0 0 0 1\nPV 0 0 0 2");
  TMF& c = read("PU \"-xJxAxVxAx-\"\nPV a 41 5 0");
  ASSERT_EQ(a.tests().size(), 3u);
  EXPECT_EQ(a.tests()[0]->name(), QStringLiteral("Test #1 (node1)"));
  EXPECT_EQ(a.tests()[1]->name(), QStringLiteral("Test #2"));
  EXPECT_EQ(a.tests()[2]->name(), QStringLiteral("named"));
  EXPECT_EQ(a.tests()[2]->runDate(), QStringLiteral("2024-01-01"));
  EXPECT_FALSE(a.isJava());
  EXPECT_TRUE(b.isJava());
  EXPECT_EQ(b.unitName(), QStringLiteral("node7"));
  EXPECT_EQ(b.tests()[0]->name(), QStringLiteral("Test #4 (node7)"));
  EXPECT_EQ(b.tests()[1]->name(), QStringLiteral("Test #5 (node7)"));
  EXPECT_TRUE(c.unitName().isNull());
  EXPECT_EQ(c.tests()[0]->name(), QStringLiteral("void main(java.lang.String[]) (<no node name>)"));
  EXPECT_TRUE(caught.messages.isEmpty()) << caught.messages.join('\n').toStdString();
}

TEST_F(TMFTestFixture, EventsGetTheirFramesBlocksAndValues) {
  TMF& u = read("PU \"n\"\nPT \"t\"\n"
                "PE FFM 2,10\nPF a 41 2 3\nPF a 41 1 1\nPB 8\nPF a 41 2 1\n"
                "PE SIG 0b\nPF a 41 1 12000008\n"
                "PE ABWL 01 41\nPB 4\n"
                "PE FIU\nPO 3 1\nPO 4 0\n"
                "PE MIU\nPB 1");
  const TMFTest& t = *u.tests()[0];
  ASSERT_EQ(t.events().size(), 5u);
  const TMFEvent& ffm = *t.events()[0];
  EXPECT_EQ(ffm.codeText(), QStringLiteral("FFM"));
  EXPECT_EQ(ffm.address(), (2ull << 32) | 1);
  ASSERT_EQ(ffm.callStack()->frames().size(), 2u);
  EXPECT_EQ(ffm.callStack()->frames()[0].function()->name(), QStringLiteral("grow"));
  EXPECT_EQ(ffm.callStack()->frames()[0].lineOffset(), 3u);
  EXPECT_EQ(ffm.block()->size(), 8u);
  EXPECT_EQ(ffm.block()->callStack()->frames().size(), 1u);
  const TMFEvent& sig = *t.events()[1];
  EXPECT_EQ(sig.signal(), 176u);
  EXPECT_TRUE(sig.handlerName().isNull());
  // Bit 31 of the line field names a text of the block.
  ASSERT_EQ(sig.callStack()->frames().size(), 1u);
  ASSERT_NE(sig.callStack()->frames()[0].sourceReference(), nullptr);
  EXPECT_EQ(sig.callStack()->frames()[0].sourceReference()->name(), QStringLiteral("src/b.h:7"));
  EXPECT_EQ(t.events()[2]->blockAddress(), 0x10u);
  EXPECT_EQ(t.events()[2]->address(), 0x14u);
  EXPECT_EQ(t.events()[2]->block()->size(), 4u);
  ASSERT_EQ(t.events()[3]->fileDescriptors()->size(), 2u);
  EXPECT_TRUE((*t.events()[3]->fileDescriptors())[0].status);
  EXPECT_EQ(t.events()[4]->block()->size(), 1u);
  EXPECT_EQ(t.leaks().size(), 0u);
  EXPECT_TRUE(caught.messages.isEmpty()) << caught.messages.join('\n').toStdString();
}

TEST_F(TMFTestFixture, EqualEventsFoldAndCoreDumpsNever) {
  TMF& u = read("PU\nPT\nPE FFM 8\nPF a 41 1 1\nPB 4\nPE FFM 8\nPF a 41 1 1\nPB 4\nPE FFM 8\nPF a 41 1 2\nPB 4\n"
                "PE COR\nPE COR");
  const TMFTest& t = *u.tests()[0];
  ASSERT_EQ(t.events().size(), 4u);
  EXPECT_EQ(t.events()[0]->occurrences(), 2u);
  EXPECT_EQ(t.events()[1]->occurrences(), 1u);
  EXPECT_EQ(t.eventsHandedOver(), 5u);
}

TEST_F(TMFTestFixture, RecordsWithNowhereToGoAreReportedAndIgnored) {
  TMF& u = read("PS 1 1 1\n\nPB 4\nPF a 41 1 1\nPU\nPT\nPE MAF 10\nPB 4\nPO 3 1\nPE FIU\nPO 3 2\n"
                "PX -1\nPX 4294967296\nPE XYZ\nPF 7 7 1 1\nPE COR\nPF 7 7 1 1\nPF a 41 9 0\nPX 3");
  EXPECT_EQ(caught.messages, QStringList({
    "error t.tmf:1: block summary associated to no test (PS)",
    "error t.tmf:2: ... tmf unknown opcode",
    "error t.tmf:3: block associated to no event (PB)",
    "error t.tmf:4: function associated to no call stack (PF)",
    "error t.tmf:8: No memory block can be associated to this event",
    "error t.tmf:9: No file descriptor list can be associated to this event",
    "error t.tmf:9: file descriptor associated to no FIU event (PO)",
    "error t.tmf:11: bad status on PO line",
    "error t.tmf:12: bad decimal number",
    "error t.tmf:13: bad decimal number",
    "error t.tmf:14: unknown code event on PE line",
    "error t.tmf:15: function associated to no call stack (PF)",
    "warning t.tmf:17: tsf not found on PF line",
    "error t.tmf:18: message id (9) doesn't match any one in current tsf...",
  }));
  const TMFTest& t = *u.tests()[0];
  EXPECT_EQ(t.exitCode, 3u);
  EXPECT_TRUE(t.staticTraceMissing);
  ASSERT_EQ(t.events().size(), 3u);
  EXPECT_EQ(t.events()[0]->block(), nullptr);
}

TEST_F(TMFTestFixture, APendingEventGoesToItsOwnTestAndItsFramesStopThere) {
  // The event before a PT or PV belongs to the test before it; frames after the
  // new test's header have no stack to go to.
  TMF& u = read("PU\nPT\nPE COR\nPT\nPF a 41 1 1\nPE COR\nPV 0 0 0 0");
  ASSERT_EQ(u.tests().size(), 3u);
  EXPECT_EQ(u.tests()[0]->events().size(), 1u);
  EXPECT_EQ(u.tests()[1]->events().size(), 1u);
  EXPECT_EQ(u.tests()[2]->events().size(), 0u);
  EXPECT_EQ(caught.messages, QStringList({"error t.tmf:5: function associated to no call stack (PF)"}));
}

TEST_F(TMFTestFixture, OnePageOfEventsIsKeptAndItsFramesAlone) {
  TMFTest t(QStringLiteral("t"), QString());
  t.setPageShown(1);
  for (uint32_t i = 0; i < 1200; ++i) {
    auto e = tmfCreateEvent(tmfPackCode("FUM", 3));
    e->setAddress(i);
    t.addEvent(std::move(e));
  }
  EXPECT_EQ(t.eventsHandedOver(), 1200u);
  ASSERT_EQ(t.events().size(), 500u);
  EXPECT_EQ(t.events().front()->address(), 500u);
  EXPECT_EQ(t.events().back()->address(), 999u);

  // The 501st event of a test showing page 0: its frames are not even read.
  QByteArray text("PU\nPT\n");
  for (int i = 0; i < 501; ++i) text += "PE FUM " + lsb(i) + "\nPF a 41 1 1\n";
  text += "PF 7 7 1 1\n";
  TMF& u = read(text.constData());
  EXPECT_EQ(u.tests()[0]->eventsHandedOver(), 501u);
  EXPECT_EQ(u.tests()[0]->events().size(), 500u);
  EXPECT_TRUE(caught.messages.isEmpty());
}

TEST_F(TMFTestFixture, LeaksAreSortedBySizeAndSummarised) {
  TMF& u = read("PU\nPT\nPE MLK\nPB 01\nPF a 41 1 1\nPE MLK\nPB 04\nPF a 41 1 2\nPE MPK\nPB 01\nPF a 41 1 3\n"
                "PE MLK\nPB 02\nPF a 41 1 4\nPE MLK\nPB 02\nPF a 41 1 4\nPE MLK");
  const TMFTest& t = *u.tests()[0];
  std::vector<uint64_t> sizes;
  for (const auto& l : t.leaks()) sizes.push_back(l->block()->size());
  EXPECT_EQ(sizes, std::vector<uint64_t>({64, 32, 16, 16}));
  EXPECT_EQ(t.leaks()[1]->occurrences(), 2u);
  EXPECT_EQ(t.leakEvents(), 6u);
  EXPECT_EQ(t.leakedBytes(), 160u);
  EXPECT_EQ(t.distinctLeaks(), 4u);
  EXPECT_EQ(caught.messages, QStringList({"error t.tmf:18: No block associated to this event"}));

  TMFTest one(QStringLiteral("t"), QString());
  auto e = tmfCreateEvent(tmfPackCode("MLK", 3));
  auto block = std::make_unique<TMFBlock>();
  block->setSize(300);
  e->setBlock(block);
  one.addEvent(std::move(e));
  EXPECT_EQ(one.leakSummaryText(), QStringLiteral("300 Leaked bytes in one block"));
  EXPECT_EQ(u.tests()[0]->leakSummaryText(), QStringLiteral("160 Leaked bytes in 6 blocks"));
  TMFTest none(QStringLiteral("t"), QString());
  EXPECT_EQ(none.leakSummaryText(), QStringLiteral("No Memory Leak detected"));
}

TEST_F(TMFTestFixture, SummariesAndCodesHaveTheirTexts) {
  TMF& u = read("PU\nPT\nPS 3 1 2\nPY 1,0 0 0");
  const TMFTest& t = *u.tests()[0];
  EXPECT_EQ(t.blocksSummary().allocatedText(), QStringLiteral(" A Total of 3 blocks were allocated"));
  EXPECT_EQ(t.blocksSummary().notFreedText(), QStringLiteral(" One block was not freed"));
  EXPECT_EQ(t.blocksSummary().maximumText(), QStringLiteral(" A maximum of 2 blocks were allocated at the same time"));
  EXPECT_EQ(t.bytesSummary().allocated, 1ull << 32);
  EXPECT_EQ(t.bytesSummary().maximumText(), QString());
  EXPECT_EQ(t.bytesSummary().notFreedText(), QStringLiteral(" No byte were not freed"));
  EXPECT_EQ(TMFEventCodeTable::codeText(tmfPackCode("XYZ", 3)), QStringLiteral("!!!!"));
  EXPECT_EQ(TMFEventCodeTable::shortName(tmfPackCode("CHK", 3)), QStringLiteral("CHECK"));
  EXPECT_EQ(TMFEventCodeTable::longName(tmfPackCode("ABWL", 4)), QStringLiteral("Late Detect Array Bounds Write"));
}

TEST_F(TMFTestFixture, JavaSnapshotsHoldMethodAndObjectRows) {
  TMF& u = read("PU \"-xJxAxVxAx-\" \"j\"\nPV a 41 5 1\nPP \"first\" \"d1\" a\n"
                "PP \"second\" \"d2\" 41\nPC a 41 5 1 2 0,3 0 0 0\nPD 0 0 7 01 2\nPG a 41 5\nPD a 41 0 08 1\n"
                "PP \"third\" \"d3\" 0\n");
  const TMFTest& t = *u.tests()[0];
  ASSERT_EQ(t.snapshots().size(), 3u);
  EXPECT_EQ(t.snapshots()[0]->name(), QStringLiteral("Snapshot 10 ms"));
  EXPECT_TRUE(t.snapshots()[0]->isEmpty());
  EXPECT_EQ(t.snapshots()[1]->previous(), nullptr);
  EXPECT_EQ(t.snapshots()[2]->previous(), t.snapshots()[1].get());
  EXPECT_EQ(t.runDate(), QStringLiteral("d3"));
  const TMFMethodCall& m = *t.snapshots()[1]->methods().rows()[0];
  EXPECT_EQ(m.name(), QStringLiteral("main ([Ljava/lang/String;)V"));
  EXPECT_EQ(m.allocatedBytes, 3u);
  ASSERT_EQ(m.objects().rows().size(), 2u);
  EXPECT_EQ(m.objects().rows()[0]->className(), QStringLiteral("int[]"));
  EXPECT_EQ(m.objects().rows()[0]->callStack()->frames().size(), 1u);
  EXPECT_EQ(m.objects().rows()[1]->className(), QStringLiteral("java/util/Map"));
  EXPECT_EQ(m.referencedObjects, 3u);
  EXPECT_EQ(m.referencedBytes, 0x90u);
  EXPECT_TRUE(caught.messages.isEmpty()) << caught.messages.join('\n').toStdString();
  TMFObject unknown(nullptr, 0, 0, 2, 1);
  EXPECT_EQ(unknown.className(), QStringLiteral("unknown class"));
}

TEST_F(TMFTestFixture, RowsSortOnFullUnsignedValues) {
  // Values more than 2^31 apart order as values, not as their 32-bit difference.
  TMFSortedList<TMFMethodCall> rows;
  const uint32_t bytes[] = {0xF0000000u, 5u, 0x80000001u, 0u};
  for (uint32_t b : bytes) {
    auto* m = new TMFMethodCall(nullptr, 0, 0, 0);
    m->allocatedBytes = b;
    rows.append(m);
  }
  auto sorted = rows.sortedCopy(2, true, true);
  std::vector<uint32_t> got;
  for (const TMFMethodCall* m : sorted->rows()) got.push_back(m->allocatedBytes);
  EXPECT_EQ(got, std::vector<uint32_t>({0u, 5u, 0x80000001u, 0xF0000000u}));
  rows.rows()[1]->hidden = true;
  rows.sort(2, false);
  EXPECT_EQ(rows.rows()[0]->allocatedBytes, 0xF0000000u);
  EXPECT_EQ(rows.sortedCopy(2, false, false)->rows().size(), 3u);
  rows.rows()[0]->matched = true;
  auto* object = new TMFObject(nullptr, 0, 0, 4, 1);
  object->matched = true;
  rows.rows()[0]->addObject(object);
  rows.clearMatchedFlags();
  EXPECT_FALSE(rows.rows()[0]->matched);
  EXPECT_FALSE(object->matched);
}

TEST_F(TMFTestFixture, APageIsReadAgainFromTheTestsPlaceInTheFile) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("r.tmf"));
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("PU \"n\"\nPT \"first\"\nPE COR\nPT \"second\"\n");
  for (int i = 0; i < 1200; ++i) file.write("PE FUM " + lsb(i) + "\nPF a 41 1 1\n");
  file.write("PS 1 0 1\nPU \"m\"\nPT \"third\"\n");
  file.close();
  std::vector<std::unique_ptr<TMF>> loaded;
  ASSERT_TRUE(loadTMFFile(name, db.blocks(), loaded));
  ASSERT_EQ(loaded.size(), 2u);
  TMFTest* second = loaded[0]->tests()[1].get();
  EXPECT_EQ(second->events().front()->address(), 0u);
  ASSERT_TRUE(reloadTMFPage(second, 2));
  EXPECT_EQ(second->pageShown(), 2u);
  EXPECT_EQ(second->eventsHandedOver(), 1200u);
  ASSERT_EQ(second->events().size(), 200u);
  EXPECT_EQ(second->events().front()->address(), 1000u);
  EXPECT_EQ(second->events().front()->callStack()->frames().size(), 1u);
  EXPECT_TRUE(second->blocksSummaryPresent);
  EXPECT_EQ(loaded[0]->tests()[0]->events().size(), 1u);
  EXPECT_TRUE(caught.messages.isEmpty()) << caught.messages.join('\n').toStdString();
  std::vector<std::unique_ptr<TMF>> none;
  EXPECT_FALSE(loadTMFFile(dir.filePath(QStringLiteral("missing.tmf")), db.blocks(), none));
  EXPECT_EQ(caught.messages.size(), 1);
}

}  // namespace
