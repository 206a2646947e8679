// The trace writer: its records, its economy of CI and selection records,
// and that what it writes reads back as the same objects.
#include "testkit.h"

#include "tdfdump.h"
#include "tdfwriter.h"

#include <QTextStream>

namespace {

class WriterTest : public TraceTest {
protected:
  void SetUp() override {
    feed(kTestBlock);
    feed("DB \"Test-Tracer\"\nIN \"File\" 33 \"other.c\"\nMS 1 \"far\"\nTX 2 \"t\"\nID 11 22\nED\n");
  }
  // The dynamic part of the database as the writer writes it.
  QString rewrite(bool times = false) {
    QString text;
    QTextStream out(&text);
    TDFWriter writer(out);
    writer.writeTimes = times;
    writer.writeAll(*db);
    out.flush();
    return text;
  }
  // The objects of the rewrite read back over the same definitions.
  QStringList reread(const QString& text) {
    TDF again(configurations.get());
    feedInto(again, kTestBlock);
    feedInto(again, "DB \"Test-Tracer\"\nIN \"File\" 33 \"other.c\"\nMS 1 \"far\"\nTX 2 \"t\"\nID 11 22\nED\n");
    feedInto(again, text.toUtf8());
    return TDFDump::carriedLines(again);
  }
  static void feedInto(TDF& d, const QByteArray& text) {
    for (const QByteArray& line : text.split('\n'))
      if (!line.isEmpty()) d.parseLine(line + '\n');
  }
};

TEST_F(WriterTest, WritesLargeNumbersInHexadecimal) {
  QString text;
  QTextStream out(&text);
  TDFWriter writer(out);
  for (uint32_t v : {0u, 999999u, 1000000u, 0xABCDEFu + 0x1000000u, 0xFFFFFFFFu}) {
    writer.writeNumber(v);
    out << ' ';
  }
  out.flush();
  EXPECT_EQ(text, QStringLiteral("0 999999 0f4240h 1abcdefh 0ffffffffh "));
  const QByteArray bytes = text.toLatin1();
  const char* p = bytes.constData();
  for (uint32_t v : {0u, 999999u, 1000000u, 0x1ABCDEFu, 0xFFFFFFFFu}) {
    uint32_t read = 0;
    ASSERT_TRUE(db->readNumber(p, read));
    EXPECT_EQ(read, v);
  }
}

TEST_F(WriterTest, SelectsBlocksAndInstancesOnlyWhenTheyChange) {
  feed("SF 4 10 20\nNI 33 1\nSF 5 11 22\nNI 33 1000000\nCI 1\nME 1 1000000\nCI 1\nME 1 1000000\nCS 4\nME 2 1\n");
  ASSERT_TRUE(caught.messages.isEmpty()) << qPrintable(caught.messages.join('\n'));
  EXPECT_EQ(rewrite(),
            QStringLiteral("SF 1 10 20\nNI 33 1\nSF 2 11 22\nNI 33 0f4240h\nCI 1\nME 1 0f4240h\nCI 1\nME 1 0f4240h\n"
                           "CS 1\nME 2 1\n"));
}

TEST_F(WriterTest, WritesANoteBeforeTheMessageThatCarriesIt) {
  feed("SF 1 10 20\nNI 33 1\nNO \"why\"\nME 2 1\nNO 40\nCI 1\nNO \"loose\"\nCI 0\n");
  EXPECT_EQ(rewrite(), QStringLiteral("SF 1 10 20\nNI 33 1\nNO \"why\"\nME 2 1\nNO 40\nCI 1\nNO \"loose\"\nCI 0\n"));
}

TEST_F(WriterTest, EscapesQuotesAndBackslashesInTexts) {
  feed("SF 1 10 20\nNI 33 1 \"a \\\"quoted\\\" c:\\\\dir\"\nCI 1\nME 2 0 \"say \\\"hi\\\"\"\n");
  ASSERT_EQ(instance(1)->text(), QStringLiteral("a \"quoted\" c:\\dir"));
  const QString text = rewrite();
  EXPECT_TRUE(text.contains(QStringLiteral("NI 33 1 \"a \\\"quoted\\\" c:\\\\dir\"\n"))) << qPrintable(text);
  EXPECT_EQ(reread(text), TDFDump::carriedLines(*db));
  EXPECT_TRUE(caught.messages.isEmpty()) << qPrintable(caught.messages.join('\n'));
}

TEST_F(WriterTest, KeepsTimesBeyondThirtyTwoBits) {
  feed("SF 1 10 20\nTM 3 7\nNI 33 1\nTM 5 0\nCI 0\nME 1 1\nTM 9\nMR 1\n");
  const QString text = rewrite(true);
  EXPECT_TRUE(text.contains(QStringLiteral("TM 3 7\n"))) << qPrintable(text);
  EXPECT_TRUE(text.contains(QStringLiteral("TM 5 0\n"))) << qPrintable(text);
  EXPECT_TRUE(text.contains(QStringLiteral("TM 9\n"))) << qPrintable(text);
  EXPECT_EQ(reread(text), TDFDump::carriedLines(*db));
}

TEST_F(WriterTest, RewritesEveryKindItCarriesAsTheSameObjects) {
  feed("SF 1 10 20\nTM 100\nTS 3\nTI 3 1 2 \"t\"\nHS 7\nST 5\nNI 34 1\nLK \"doc#1\"\nNI 33 2\nCI 1\nMC 9 3\nST 5\nME 3 2 9 \"done\"\n"
       "MC 10 1 2\nCI 0\nME 1 3\nNI 34 3\nNO 40 \"more\"\nME 2 1\nMR\nMR\nLS 2\nAC \"act\" 1\nAC 41 0\nLE\n"
       "SY \"meet\" 1 0 2\nDI 1\nCS 1\nCI 2\nME 3 0\nMR 3\nET\nGA\nGS\n");
  ASSERT_TRUE(caught.messages.isEmpty()) << qPrintable(caught.messages.join('\n'));
  const QStringList original = TDFDump::carriedLines(*db);
  EXPECT_GE(original.size(), 20);
  EXPECT_EQ(reread(rewrite(true)), original);
  EXPECT_TRUE(caught.messages.isEmpty()) << qPrintable(caught.messages.join('\n'));
}

TEST_F(WriterTest, KeepsTheThreadsThatPairReturnsWithTheirCalls) {
  // Two threads in the same function: each return belongs to its own thread's call.
  feed("SF 1 10 20\nNI 33 1\nNI 34 2\nTI 1 1 0 \"main\"\nCI 1\nME 2 1\nTI 2 1 0 \"worker\"\nCI 2\nME 2 1\n"
       "TI 1 1 0\nHS 0 4096\nMR 2\nTI 2 1 0\nMR 2\nDA\nNI 34 2\n");
  ASSERT_TRUE(caught.messages.isEmpty()) << qPrintable(caught.messages.join('\n'));
  const QString text = rewrite(true);
  EXPECT_TRUE(text.contains(QStringLiteral("TI 2 1 0 \"worker\"\n"))) << qPrintable(text);
  EXPECT_TRUE(text.contains(QStringLiteral("HS 4096\n"))) << qPrintable(text);
  EXPECT_EQ(reread(text), TDFDump::carriedLines(*db));
  EXPECT_TRUE(caught.messages.isEmpty()) << qPrintable(caught.messages.join('\n'));
}

}  // namespace
