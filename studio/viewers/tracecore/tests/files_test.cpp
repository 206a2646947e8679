// Reading trace files: whole lines of any length, text-mode line ends, a
// file that cannot be opened, and a file followed while it grows.
#include "testkit.h"

#include "tdflinereader.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class FilesTest : public TraceTest {
protected:
  QString write(const QString& name, const QByteArray& bytes, bool append = false) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(append ? QIODevice::Append : QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
  QTemporaryDir dir;
};

TEST_F(FilesTest, LoadsLinesLongerThanAnyBufferWhole) {
  const QString tsf = write(QStringLiteral("t.tsf"), kTestBlock);
  const QByteArray text(100000, 'x');
  const QString tdf = write(QStringLiteral("t.tdf"), "SF 1 10 20\r\nNI 33 1\r\n\r\nNO \"" + text + "\"\r\nCI 1\r\n");
  ASSERT_TRUE(db->load(tsf));
  ASSERT_TRUE(db->load(tdf));
  EXPECT_TRUE(caught.messages.isEmpty()) << qPrintable(caught.messages.join('\n'));
  ASSERT_EQ(db->notes().count(), 1);
  EXPECT_EQ(db->notes().first()->text().size(), 100000);
  EXPECT_EQ(db->fileName(), tdf);
  EXPECT_EQ(db->lineCounter(), 5);
}

TEST_F(FilesTest, ReportsAFileThatCannotBeOpened) {
  feed(kTestBlock);
  const QString missing = dir.filePath(QStringLiteral("none.tdf"));
  EXPECT_FALSE(db->load(missing));
  EXPECT_EQ(caught.messages, QStringList({QStringLiteral("error:0:Can't open file \"%1\"").arg(missing)}));
  EXPECT_EQ(db->definitionBlocks().count(), 1);
}

TEST_F(FilesTest, FollowsAGrowingFileLineByLine) {
  feed(kTestBlock);
  const QString tdf = dir.filePath(QStringLiteral("live.tdf"));
  TDFFileFollower follower(db.get(), tdf);
  EXPECT_EQ(follower.poll(), TDFFileFollower::Missing);
  write(QStringLiteral("live.tdf"), "SF 1 10 20\nNI 33 1\nCI 0\nME 1 1 \"half");
  QList<int> kinds;
  auto collect = [&kinds](TDFObject* o, bool, int) { kinds << o->kind(); };
  EXPECT_EQ(follower.poll(collect), TDFFileFollower::Read);
  EXPECT_EQ(kinds, QList<int>({TDFObject::Instance}));
  EXPECT_EQ(follower.poll(collect), TDFFileFollower::NoChange);
  write(QStringLiteral("live.tdf"), " done\"\nMR", true);
  EXPECT_EQ(follower.poll(collect), TDFFileFollower::Read);
  EXPECT_EQ(kinds, QList<int>({TDFObject::Instance, TDFObject::Message}));
  EXPECT_EQ(db->messages().first()->text(), QStringLiteral("half done"));
  write(QStringLiteral("live.tdf"), " 1\n", true);
  follower.poll(collect);
  EXPECT_EQ(kinds.last(), static_cast<int>(TDFObject::Return));
  EXPECT_EQ(follower.linesRead(), 5);
  write(QStringLiteral("live.tdf"), "NT\n");
  EXPECT_EQ(follower.poll(collect), TDFFileFollower::Shrunk);
  follower.restart();
  db->clear(true);
  EXPECT_EQ(follower.poll(collect), TDFFileFollower::Read);
  EXPECT_EQ(kinds.last(), static_cast<int>(TDFObject::NewTrace));
  EXPECT_TRUE(caught.messages.isEmpty()) << qPrintable(caught.messages.join('\n'));
}

TEST_F(FilesTest, ReadsLinesWithTheirLineFeeds) {
  const QString path = write(QStringLiteral("lines"), "one\r\ntwo\nthree");
  TDFLineReader reader;
  ASSERT_TRUE(reader.open(path));
  EXPECT_EQ(reader.size(), 14);
  QByteArray line;
  QList<QByteArray> lines;
  while (reader.readLine(line)) lines << line;
  EXPECT_EQ(lines, QList<QByteArray>({"one\n", "two\n", "three"}));
  EXPECT_EQ(reader.position(), 14);
  EXPECT_FALSE(reader.open(dir.filePath(QStringLiteral("absent"))));
}

}  // namespace

namespace {

TEST(ListTest, RemovesTheNodeUnderAnIteratorAndMovesOn) {
  int a = 1, b = 2, c = 3;
  TDFList<int> list;
  list.append(&a);
  list.append(&b);
  list.append(&c);
  TDFListIterator<int> it(list);
  EXPECT_TRUE(list.remove(it));  // a, the head
  EXPECT_EQ(it.current(), &b);
  it.next();
  EXPECT_TRUE(list.remove(it));  // c, the last
  EXPECT_TRUE(it.atEnd());
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(list.first(), &b);
  TDFListIterator<int> again(list);
  EXPECT_TRUE(list.remove(again));
  EXPECT_TRUE(again.atEnd());
  EXPECT_FALSE(list.remove(again));
  EXPECT_TRUE(list.isEmpty());
}

}  // namespace
