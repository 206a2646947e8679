// The line driver: numbers, strings, opcodes and modes, the error limit,
// the silence after a lost definition block, and the definition records.
#include "testkit.h"

#include "tdfobjects.h"

#include <QFile>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct NumberCase {
  const char* text;
  bool ok;
  uint32_t value;
  const char* message;  // the error reported, or null
};

using ReaderTest = TraceTest;

TEST_F(ReaderTest, ReadsNumbersInDecimalAndHexadecimal) {
  const NumberCase cases[] = {
      {"123", true, 123, nullptr},
      {"0", true, 0, nullptr},
      {"007", true, 7, nullptr},
      {"1Fh", true, 0x1F, nullptr},
      {"0FFFFFFFFh", true, 0xFFFFFFFFu, nullptr},
      {"FFFFFFFFh", true, 0xFFFFFFFFu, nullptr},
      {"ffh", true, 0xFF, nullptr},
      {"h1F", true, 0xF1, nullptr},
      {"00000000000012", true, 12, nullptr},
      {"4294967295", true, 4294967295u, nullptr},
      {"1F", false, 0, "hexadecimal number must be terminated by 'h'"},
      {"123456789Ah", false, 0, "32 bits number overflow"},
      {"12345678901", false, 0, "number overflow"},
      {"12x", false, 0, "bad number"},
      {"\"text\"", false, 0, nullptr},
      {"", false, 0, nullptr},
      {"h", false, 0, nullptr},
  };
  for (const NumberCase& c : cases) {
    caught.messages.clear();
    const char* p = c.text;
    uint32_t value = 99;
    EXPECT_EQ(db->readNumber(p, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
    if (c.message) {
      ASSERT_EQ(caught.messages.size(), 1) << c.text;
      EXPECT_TRUE(caught.messages[0].endsWith(QLatin1String(c.message))) << qPrintable(caught.messages[0]);
    } else {
      EXPECT_TRUE(caught.messages.isEmpty()) << c.text;
    }
  }
}

TEST_F(ReaderTest, ANumberConsumesOneBlankAndAnAbsentOneNothing) {
  const char* line = "12  34";
  const char* p = line;
  uint32_t v = 0;
  ASSERT_TRUE(db->readNumber(p, v));
  EXPECT_EQ(p, line + 3);
  const char* q = "\"x\" 5";
  EXPECT_FALSE(db->readNumber(q, v));
  EXPECT_EQ(*q, '"');
}

TEST_F(ReaderTest, ReadsQuotedStringsWithEscapes) {
  struct StringCase {
    const char* text;
    bool ok;
    const char* value;
    int consumed;
  } cases[] = {
      {"\"a\\\"b\" x", true, "a\"b", 7},
      {"\"a\\\\b\"", true, "a\\b", 6},
      {"\"a\\nb\"", true, "anb", 6},
      {"\"\"\n", true, "", 3},
      {"\"caf\xC3\xA9\" 1", true, "caf\xC3\xA9", 8},
      {"\"open", false, nullptr, 0},
      {"\"trailing\\", false, nullptr, 0},
  };
  for (const StringCase& c : cases) {
    const char* p = c.text;
    QString text = QStringLiteral("before");
    EXPECT_EQ(db->readString(p, text, false), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_EQ(p, c.text) << c.text;
      continue;
    }
    EXPECT_EQ(text, QString::fromUtf8(c.value)) << c.text;
    EXPECT_FALSE(text.isNull()) << c.text;
    EXPECT_EQ(p - c.text, c.consumed) << c.text;
  }
  const char* absent = "12";
  QString text = QStringLiteral("x");
  EXPECT_TRUE(db->readString(absent, text, true));
  EXPECT_TRUE(text.isNull());
  EXPECT_FALSE(db->readString(absent, text, false));
  EXPECT_TRUE(caught.messages.isEmpty());
}

TEST_F(ReaderTest, TellsUnknownOpcodesAndIgnoresBlankAndForeignLines) {
  db->parseLine("");
  db->parseLine("\n");
  db->parseLine("OT 12\n");
  db->parseLine("US DVT 8 3.0e\n");
  db->parseLine("zz 1\n");
  db->parseLine("\r\n");
  db->parseLine("A");
  EXPECT_EQ(caught.messages,
            QStringList({"error:1:unknown opcode or unexpected opcode", "error:5:unknown opcode or unexpected opcode",
                         "error:6:unknown opcode or unexpected opcode", "error:7:unknown opcode or unexpected opcode"}));
  EXPECT_EQ(caught.sources[0], QStringLiteral("<tdf>"));
  db->setFileName(QStringLiteral("run.tdf"));
  db->parseLine("zz\n");
  EXPECT_EQ(caught.messages.last(), QStringLiteral("error:1:unknown opcode or unexpected opcode"));
  EXPECT_EQ(caught.sources.last(), QStringLiteral("run.tdf"));
}

TEST_F(ReaderTest, StopsReportingAfterOneHundredErrors) {
  for (int i = 0; i < 105; ++i) db->parseLine("zz\n");
  db->parseLine("NO \"a\"\n");
  db->parseLine("NO \"b\"\n");
  ASSERT_EQ(caught.messages.size(), 101);
  EXPECT_EQ(caught.messages[100], QStringLiteral("error:101:error limit reached, continue to parsing silently.\n"));
  EXPECT_EQ(db->errorCount(), 101);
}

TEST_F(ReaderTest, StaysSilentFromALostBlockToTheNextSelection) {
  feed(kTestBlock);
  db->parseLine("SF 1 10 20\n");  // line 13
  db->parseLine("CS 7\n");        // line 14: no such block
  for (int i = 0; i < 20; ++i) db->parseLine("zz\n");
  db->parseLine("CS 1\n");  // line 35
  EXPECT_EQ(caught.messages, QStringList({"error:14:definition block not found (CS)",
                                          "warning:35:due to previous error, restart analyzing at this line (21 lines skipped)"}));
  EXPECT_EQ(db->currentBlock(), block());
}

TEST_F(ReaderTest, AnSFThatFindsNoBlockKeepsSilenceUntilOneIsFound) {
  feed(kTestBlock);
  feed("SF 1 10 21\nME 1 0\nSF 2 10 21\nSF 3 10 20\n");
  EXPECT_EQ(caught.messages, QStringList({"error:13:definition block not found (SF)",
                                          "warning:16:due to previous error, restart analyzing at this line (1 lines skipped)"}));
}

TEST_F(ReaderTest, ReadsADefinitionBlock) {
  bool created = false;
  TDFObject* last = nullptr;
  for (const QByteArray& line : QByteArray(kTestBlock).split('\n'))
    if (!line.isEmpty()) last = db->parseLine(line + '\n', &created);
  ASSERT_TRUE(caught.messages.isEmpty()) << qPrintable(caught.messages.join('\n'));
  ASSERT_TRUE(created);
  TDFDefinitionBlock* b = last->asDefinitionBlock();
  ASSERT_TRUE(b);
  EXPECT_EQ(b, block());
  EXPECT_EQ(b->identification(), std::vector<uint32_t>({10, 20}));
  EXPECT_EQ(b->configuration(), db->configuration());
  EXPECT_EQ(b->messageModelCount(), 3);
  EXPECT_EQ(b->findStaticInstance(34)->name(), QStringLiteral("Phone"));
  EXPECT_EQ(b->findMessageModel(2)->name(), QStringLiteral("dial"));
  EXPECT_EQ(b->findText(41)->name(), QStringLiteral("busy"));
  EXPECT_TRUE(b->isIdUsed(40));
  EXPECT_FALSE(b->isIdUsed(42));
  const uint32_t ids[] = {10, 20};
  EXPECT_EQ(db->definitionBlocks().findDefinitionBlock(ids, 2), b);
  EXPECT_EQ(db->definitionBlocks().findDefinitionBlock(ids, 1), nullptr);
}

TEST_F(ReaderTest, ComputesTheSourceLinksOfModels) {
  feed(kTestBlock);
  EXPECT_EQ(block()->findMessageModel(1)->link(), QStringLiteral("prog.c:125"));
  EXPECT_TRUE(block()->findMessageModel(2)->link().isNull());
  feed("DB \"Test-Tracer\"\nSO \"report.xrd\" 0 \"xrd\"\nLK \"node7\"\nMS 1 \"a\"\nMS 2 \"b\"\nTX 3 \"t\"\nMS 4 \"c\"\nID 1 2\nED\n");
  TDFDefinitionBlock* xrd = db->definitionBlocks().last();
  EXPECT_EQ(xrd->findMessageModel(1)->link(), QStringLiteral("xrd#report.xrd#node7"));
  // LK text stays for every MS until a TX takes it and clears it.
  EXPECT_EQ(xrd->findMessageModel(2)->link(), QStringLiteral("xrd#report.xrd#node7"));
  EXPECT_EQ(xrd->findText(3)->linkText(), QStringLiteral("node7"));
  EXPECT_EQ(xrd->findMessageModel(4)->link(), QStringLiteral("xrd#report.xrd#"));
}

TEST_F(ReaderTest, DropsDefinitionBlocksInError) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"DB \"Test-Tracer\"\nMS 1 \"f\"\nED\n", "definition block has no id"},
      {"DB \"Test-Tracer\"\nID 1 2 3\nED\n", "too many id defined"},
      {"DB \"Test-Tracer\"\nIN \"Class\" 3 \"A\"\nMS 3 \"f\"\nID 1 2\nED\n", "id already defined"},
      {"DB \"Nobody\"\nID 1 2\nED\n", "undefined configuration name"},
      {"DB Test\nID 1 2\nED\n", "configuration name must be a string"},
      {"DB \"Test-Tracer\"\nIN \"Robot\" 3 \"A\"\nID 1 2\nED\n", "undefined instance type"},
      {"DB \"Test-Tracer\"\nSO \"f.c\" 1 \"pdf\"\nID 1 2\nED\n", "unknown source type"},
      {"DB \"Test-Tracer\"\nSI 99\nID 1 2\nED\n", "referenced super instance not found"},
      {"DB \"Test-Tracer\"\nLK x\nID 1 2\nED\n", "link id must be a number"},
  };
  for (const auto& c : cases) {
    TDF fresh(configurations.get());
    caught.messages.clear();
    for (const QByteArray& line : QByteArray(c.text).split('\n'))
      if (!line.isEmpty()) fresh.parseLine(line + '\n');
    EXPECT_TRUE(fresh.definitionBlocks().isEmpty()) << c.text;
    ASSERT_FALSE(caught.messages.isEmpty()) << c.text;
    EXPECT_TRUE(caught.messages[0].endsWith(QLatin1String(c.message))) << qPrintable(caught.messages[0]);
    // Lines of a block in error are not reported one by one.
    EXPECT_EQ(caught.messages.size(), 1) << qPrintable(caught.messages.join('\n'));
  }
}

TEST_F(ReaderTest, SkipsABlockOfAnotherConfigurationAfterItsOneError) {
  feed(kTestBlock);
  feed("DB \"Other-Tracer\"\nMS 1 \"x\"\nzz\nID 5\nED\nDB \"Test-Tracer\"\nMS 1 \"y\"\nID 3 4\nED\n");
  EXPECT_EQ(caught.messages,
            QStringList({"error:13:configuration mistmatch the current, skipping this definition block"}));
  EXPECT_EQ(db->definitionBlocks().count(), 2);
  EXPECT_EQ(db->definitionBlocks().last()->findMessageModel(1)->name(), QStringLiteral("y"));
}

TEST_F(ReaderTest, ReportsADynamicRecordInsideABlockWithoutDroppingIt) {
  feed("DB \"Test-Tracer\"\nME 1 0\nMS 1 \"f\"\nID 1 2\nED\n");
  EXPECT_EQ(caught.messages, QStringList({"error:2:unknown opcode or unexpected opcode"}));
  EXPECT_EQ(db->definitionBlocks().count(), 1);
}

TEST_F(ReaderTest, WritesMessagesOnStandardErrorWithoutAHandler) {
  setTraceMessageHandler({});
  std::fflush(stderr);
  char path[] = "/tmp/tracecore-stderrXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  int saved = dup(2);
  dup2(fd, 2);
  const int errors = traceErrorCount(), warnings = traceWarningCount();
  reportTraceError(QStringLiteral("bad record"), QStringLiteral("f.tdf"), 12, 0);
  reportTraceError(QStringLiteral("no file"), QString(), 0, 0);
  reportTraceWarning(QStringLiteral("odd"), QString(), 3, 4);
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(fd);
  QFile file(QString::fromLatin1(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("f.tdf:12:bad record\nerror:no file\nwarning:3:4:odd\n"));
  std::remove(path);
  EXPECT_EQ(traceErrorCount(), errors + 2);
  EXPECT_EQ(traceWarningCount(), warnings + 1);
}

}  // namespace
