// Value conversions (XML texts, 64-bit numbers), the macro language of
// command lines and the message sinks on streams.
#include "toolkit/int64.h"
#include "toolkit/qdanalysemacro.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdxml.h"

#include <QDomDocument>
#include <QPoint>
#include <QTextStream>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The element text an XML parser gives for what QDXML wrote.
QString parsedText(const QString& written) {
  QDomDocument doc;
  EXPECT_TRUE(doc.setContent(QStringLiteral("<v>") + written + QStringLiteral("</v>"))) << qPrintable(written);
  return doc.documentElement().text();
}

TEST(XmlValues, StringsComeBackThroughAnXmlParserUnchanged) {
  EXPECT_EQ(QDXML::fromString(QStringLiteral("a,b<c")), "a#comma#b&amp;lt;c");
  EXPECT_EQ(QDXML::toString(QStringLiteral("a#comma#b&lt;c")), "a,b<c");
  for (const char* value : {"a,b<c>d&e", "#comma#", "x#comma", "#comma,", "#hash#", "a=b", "&lt;", "&amp;", "&gt;x",
                            "C#", "", "#", "&#comma#"}) {
    const QString v = QString::fromUtf8(value);
    EXPECT_EQ(QDXML::toString(parsedText(QDXML::fromString(v))), v) << value;
  }
}

TEST(XmlValues, ListsAndMapsRoundTrip) {
  EXPECT_TRUE(QDXML::toStringList(QString()).isEmpty());
  EXPECT_TRUE(QDXML::toStringList(QStringLiteral(",,,")).isEmpty());
  EXPECT_EQ(QDXML::fromStringList({}), "");
  const QStringList list{"a,b", "c<d", "#comma#"};
  EXPECT_EQ(QDXML::toStringList(parsedText(QDXML::fromStringList(list))), list);

  EXPECT_EQ(QDXML::toMap(QStringLiteral("k=v")), (QMap<QString, QVariant>{{"k", "v"}}));
  EXPECT_EQ(QDXML::toMap(QStringLiteral("k")), (QMap<QString, QVariant>{{"k", ""}}));
  EXPECT_EQ(QDXML::toMap(QStringLiteral("a=b=c")), (QMap<QString, QVariant>{{"a", "b"}}));
  const QMap<QString, QVariant> map{{"k=1", "v=2"}, {"comma", "x,y"}, {"odd", "#comma#"}, {"n", 3}};
  const QMap<QString, QVariant> back = QDXML::toMap(parsedText(QDXML::fromMap(map)));
  EXPECT_EQ(back.value("k=1").toString(), "v=2");
  EXPECT_EQ(back.value("comma").toString(), "x,y");
  EXPECT_EQ(back.value("odd").toString(), "#comma#");
  EXPECT_EQ(back.value("n").toString(), "3");
}

TEST(XmlValues, ScalarsAndVariants) {
  EXPECT_EQ(QDXML::toInt(QStringLiteral("12x")), 0);
  EXPECT_EQ(QDXML::toInt(QString()), 0);
  EXPECT_EQ(QDXML::toInt(QStringLiteral("-42")), -42);
  EXPECT_EQ(QDXML::toUInt(QStringLiteral("-1")), 0u);
  EXPECT_FALSE(QDXML::toBool(QStringLiteral("TRUE")));
  EXPECT_TRUE(QDXML::toBool(QStringLiteral("true")));
  EXPECT_EQ(QDXML::fromVariant(QVariant(true)), "true");
  EXPECT_EQ(QDXML::fromVariant(QVariant(7u)), "7");
  EXPECT_EQ(QDXML::fromVariant(QVariant(QByteArray("a,b"))), "a#comma#b");
  EXPECT_EQ(QDXML::fromVariant(QVariant(QPoint(1, 2))), "null");
  for (double d : {0.1, 1.0 / 3, -2.5e-300, 1e300, 0.0}) {
    EXPECT_EQ(QDXML::toDouble(QDXML::fromVariant(QVariant(d))), d) << d;
  }
  QString text;
  QTextStream out(&text);
  QDXML::toStream(out, QStringLiteral("size"), QVariant(3), 2);
  QDXML::toStream(out, QStringLiteral("name"), QVariant(QStringLiteral("a<b")), 0);
  out.flush();
  EXPECT_EQ(text, "    <size>3</size>\n<name>a&amp;lt;b</name>\n");
}

TEST(Int64Conversions, DecimalAndHexadecimalTexts) {
  bool ok = false;
  EXPECT_EQ(Int64::toUInt64(QStringLiteral("18446744073709551615"), &ok), std::numeric_limits<quint64>::max());
  EXPECT_TRUE(ok);
  EXPECT_EQ(Int64::toUInt64(QStringLiteral("18446744073709551616"), &ok), 0u);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Int64::toUInt64(QStringLiteral("12ab"), &ok), 12u);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Int64::toUInt64(QStringLiteral("ab"), &ok), 0u);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Int64::toUInt64(QString(), &ok), 0u);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Int64::toUInt64Hex(QStringLiteral("0x10"), &ok), 0u);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Int64::toUInt64Hex(QStringLiteral("123456789abcdef01"), &ok), 0x123456789abcdef0u);
  EXPECT_EQ(Int64::toUInt64Hex(QStringLiteral("zz"), &ok), 0u);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Int64::toString(0), "0");
  EXPECT_EQ(Int64::toString(std::numeric_limits<quint64>::max()), "18446744073709551615");
  EXPECT_EQ(Int64::toDouble(0x100000001ull), 4294967297.0);
}

// A context that answers value macros with their names and records the rest.
class TestContext : public QDStAnalyseMacro {
public:
  QStringList errors;
  QList<QStringList> dialogs;

protected:
  void macroValue(QString& result, int& code) override {
    if (code == CFlags) result = QStringLiteral("-O2 -g");
    else if (code == NodeName) result = QStringLiteral("node");
    else if (code == PrjPath) result = QStringLiteral("/p/x.kvp");
    else result = QString();
  }
  void macroDialog(QString& result, int& code, const QStringList& args, const QString& caption) override {
    dialogs << (QStringList{QString::number(code), caption} + args);
    result = code == Prompt ? QStringLiteral("answer") : QString();
  }
  void macroError(const QString& message) override { errors << message; }
};

TEST(MacroLanguage, TextsExpandAsTheRulesSay) {
  qputenv("DV_MACRO_SET", "/home/u");
  qunsetenv("DV_MACRO_UNSET");
  const struct {
    const char* text;
    const char* result;
    int errors;
  } cases[] = {
      {"cc $$CFLAGS -o $$NODENAME.exe", "cc -O2 -g -o node.exe", 0},
      {"$DV_MACRO_SET/bin", "/home/u/bin", 0},
      {"$DV_MACRO_UNSET/bin", "$DV_MACRO_UNSET/bin", 0},
      {"$(DV_MACRO_SET)", "/home/u", 0},
      {"$(DV_MACRO_UNSET)", "${DV_MACRO_UNSET}", 0},
      {"a $(DV_MACRO_SET b", "a b", 1},
      {"$$ and $$FOO", " and ", 2},
      {"$$PRJDIRX $$PRJDIR_1", " ", 2},
      {"$$LOGFILE $$TRACER_OPTIONS $$WSPNAME", "$$LOGFILE $$TRACER_OPTIONS $$WSPNAME", 0},
      {"line\nfeed", "linefeed", 0},
      {"@@X 'quoted \\' kept' @@PROMPTX", "@@X 'quoted \\' kept' ", 1},
      {"$.x $", "$.x $", 0},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac", 0},
  };
  for (const auto& c : cases) {
    TestContext ctx;
    EXPECT_EQ(ctx.analyse(QString::fromUtf8(c.text)), QString::fromUtf8(c.result)) << c.text;
    EXPECT_EQ(ctx.errors.size(), c.errors) << c.text;
  }
}

TEST(MacroLanguage, ErrorsNameTheTextAndTheMacro) {
  TestContext ctx;
  ctx.analyse(QStringLiteral("run $$FOO now"));
  EXPECT_EQ(ctx.errors, QStringList{"run $$FOO now: Unknown macro $$FOO"});
  ctx.errors.clear();
  ctx.analyse(QStringLiteral("$(HOME"));
  EXPECT_EQ(ctx.errors, QStringList{"$(HOME : Unknown macro"});
  for (const char* bad : {"@@PROMPT ('x')", "@@PROMPT(x)", "@@PROMPT('x'"}) {
    TestContext c;
    c.analyse(QString::fromLatin1(bad));
    EXPECT_EQ(c.errors, QStringList{QString::fromLatin1(bad) + " : Syntax error in function macro @@PROMPT"}) << bad;
  }
  TestContext open;
  open.analyse(QStringLiteral("@@OPEN('a'"));
  EXPECT_EQ(open.errors, QStringList{"@@OPEN('a' : Syntax error in function macro @@OPEN"});
}

TEST(MacroLanguage, DialogMacrosGetTheirArguments) {
  TestContext ctx;
  EXPECT_EQ(ctx.analyse(QStringLiteral("x @@PROMPT('it\\'s') y"), QStringLiteral("Prompt Dialog")), "x answer y");
  EXPECT_EQ(ctx.analyse(QStringLiteral("@@EDITOR('a.c' 'b.c')")), "");
  EXPECT_EQ(ctx.analyse(QStringLiteral("@@OPEN($$PRJPATH)")), "");
  ASSERT_EQ(ctx.dialogs.size(), 3);
  EXPECT_EQ(ctx.dialogs[0], (QStringList{"294", "Prompt Dialog", "it\\'s"}));
  EXPECT_EQ(ctx.dialogs[1], (QStringList{"295", "", "a.c", "b.c"}));
  EXPECT_EQ(ctx.dialogs[2], (QStringList{"296", "", "p/x.kv"}));
}

TEST(MacroLanguage, NodePathListsAndEmptyTexts) {
  TestContext ctx;
  const QStringList list{"a.c", "b.c"};
  EXPECT_EQ(ctx.analyse(QStringLiteral("ls $$NODEPATH"), QString(), &list), "ls a.c b.c");
  const QStringList empty;
  EXPECT_EQ(ctx.analyse(QStringLiteral("ls $$NODEPATH"), QString(), &empty), "ls ");
  EXPECT_TRUE(ctx.analyse(QString()).isNull());
  EXPECT_TRUE(ctx.analyse(QStringLiteral("$$CLIPBOARD")).isNull());
}

TEST(LogConsole, TheBatchConsoleEndsEveryMessageItsOwnLine) {
  QString log, err;
  QTextStream logStream(&log), errStream(&err);
  QDLineConsole console(&logStream, &errStream);
  QDILogMonitor& sink = console;
  sink.log(QStringLiteral("heating.ptu: file analysing failed."));
  sink.log(QStringLiteral("TestNode: heating\n"));
  sink.log(QString());
  sink.error(QStringLiteral("bad"));
  logStream.flush();
  errStream.flush();
  EXPECT_EQ(log, "heating.ptu: file analysing failed.\nTestNode: heating\n\n");
  EXPECT_EQ(err, "bad\n");
  EXPECT_EQ(sink.errorCount(), 1);
}

TEST(LogConsole, StreamsReceiveTextAsItIsAndOnlyErrorsCount) {
  QString log, err;
  QTextStream logStream(&log), errStream(&err);
  QDLogConsole console(&logStream, &errStream);
  QDILogMonitor& sink = console;
  sink.log(QStringLiteral("50%d"));
  sink.error(QStringLiteral("bad"));
  sink.error(QStringLiteral(" worse\n"));
  logStream.flush();
  errStream.flush();
  EXPECT_EQ(log, "50%d");
  EXPECT_EQ(err, "bad worse\n");
  EXPECT_EQ(sink.errorCount(), 2);
  sink.resetError();
  EXPECT_EQ(sink.errorCount(), 0);
  sink.log(QStringLiteral("x"));
  EXPECT_EQ(sink.errorCount(), 0);
}

}  // namespace
