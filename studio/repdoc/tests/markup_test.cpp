// The markup reader and writer: a corpus of every element and escape read,
// written and read again to the same bytes; malformed and hostile inputs
// refused with their messages and positions.
#include "repdoc/diterator.h"
#include "test_util.h"

#include <QFile>

#include <chrono>

class Markup : public SharedTables {};

static QByteArray corpus() {
  QFile file(QStringLiteral(REPDOC_TEST_DATA "/corpus.xrd"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

TEST_F(Markup, TheCorpusRoundTripsToTheSameBytes) {
  QByteArray first, second;
  {
    Read read(corpus());
    ASSERT_TRUE(read.ok) << read.report.toStdString();
    first = written(read.documents);
  }
  clear();
  {
    Read read(first);
    ASSERT_TRUE(read.ok) << read.report.toStdString() << "\n" << first.toStdString();
    second = written(read.documents);
  }
  EXPECT_EQ(first.toStdString(), second.toStdString());
  // Texts, escapes and attributes came through.
  clear();
  Read read(second);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.documents->title(), QString::fromUtf8("Report \n\"one\" é€😀"));
  EXPECT_EQ(read.documents->tag(), QStringLiteral("doc&1"));
  EXPECT_TRUE(second.contains("<TEXT STYLE=\"red &#60;bold&#62;\">Intro &#60;&#38;&#62; &#9;tab&#10;second line</TEXT>"));
  EXPECT_TRUE(second.contains("WIDTH=\"65,25,10\""));
  EXPECT_TRUE(second.contains(" <COLOR ID=\"1\" R=\"44\" G=\"12\" B=\"200\"/>"));
  EXPECT_TRUE(second.contains("<POINT x=\"1\" y=\"2\"/><POINT y=\"3.5\" x=\"4\"/><POINT x=\"0.000123457\" y=\"-1\"/></CURVE>"));
  EXPECT_TRUE(second.contains("<TEXT>  spaced   text  </TEXT>"));
  EXPECT_TRUE(second.contains("<TITLE LEVEL=\"1\" TAG=\"\">"));
  EXPECT_TRUE(second.contains("<GRAPHIC TYPE=\"SURFACE\" T=\"0.5\" P=\"0.25\">"));
  EXPECT_TRUE(second.contains("<GRAPHIC TYPE=\"SECTORS3D\">"));
}

TEST_F(Markup, SmallDocumentsAreWrittenLineByLine) {
  EXPECT_EQ(written(nullptr), QByteArray("<REPDOC>\n</REPDOC>\n"));
  auto* doc = new DDocument(QStringLiteral("T"));
  auto* section = new DSection;
  doc->setChild(section);
  section->setChild(new DText(QStringLiteral("hello\n")));
  EXPECT_EQ(written(doc), QByteArray("<REPDOC>\n<DOCUMENT TITLE=\"T\">\n<SECTION>\n<TEXT>hello&#10;</TEXT>\n"
                                     "</SECTION>\n</DOCUMENT>\n</REPDOC>\n"));
  DDocument::deleteDocuments(doc);
}

TEST_F(Markup, WhatTheWriterWritesTheReaderReads) {
  // Styles of one name registered twice, a style nobody registered, private
  // colours, a point with a style and axes the markup cannot name.
  new DStyle(QStringLiteral("dup"), nullptr, DColor::getColor(1, 2, 3), nullptr, true);
  new DStyle(QStringLiteral("dup"), DFont::getFont(QStringLiteral("F"), 9, 0), nullptr, nullptr, true);
  DColor privateColor(9, 9, 9);
  DStyle loose(QStringLiteral("loose \"q\""), nullptr, &privateColor, nullptr);
  auto* doc = new DDocument(QStringLiteral("a\"b<c>&d"), QStringLiteral("t\n1"));
  auto* section = new DSection;
  doc->setChild(section);
  section->setStyle(&loose);
  auto* graphic = new DGraphic(QStringLiteral("g"), DGraphic::XY);
  section->setChild(graphic);
  auto* curve = new DCurve(DCurve::LINE);  // no name
  graphic->setChild(curve);
  auto* good = new DAxis(QStringLiteral("x"));
  auto* bad = new DAxis(QStringLiteral("two words"));
  curve->setNext(good);
  good->setNext(bad);
  auto* point = new DPoint;
  curve->setChild(point);
  point->setStyle(&loose);
  point->addCoord(bad, 1);
  point->addCoord(good, 2);
  point->addCoord(good, 3);
  auto* pointer = new DTagPointer(&loose);
  graphic->setNext(pointer);
  const QByteArray text = written(doc);
  DDocument::deleteDocuments(doc);
  clear();
  Read read(text);
  ASSERT_TRUE(read.ok) << read.report.toStdString() << "\n" << text.toStdString();
  EXPECT_EQ(read.documents->title(), QStringLiteral("a\"b<c>&d"));
  EXPECT_EQ(read.documents->tag(), QStringLiteral("t\n1"));
  EXPECT_EQ(DStyle::search(QStringLiteral("dup"))->font()->name(), QStringLiteral("F"));
  EXPECT_EQ(DStyle::search(QStringLiteral("loose \"q\""))->foreColor()->blue(), 9);
}

struct Refusal {
  const char* markup;
  const char* report;
};

class MarkupRefusal : public Markup, public testing::WithParamInterface<Refusal> {};

TEST_P(MarkupRefusal, IsReportedWithItsPosition) {
  Read read(GetParam().markup);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.report.toStdString(), std::string(GetParam().report));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MarkupRefusal,
    testing::Values(
        Refusal{"<DOCUMENT TITLE=\"x\"/>", "Fatal Error:1:20:misplaced DOCUMENT element."},
        Refusal{"<REPDOC><SECTION/></REPDOC>", "Fatal Error:1:17:Element \"SECTION\" is not at the right place."},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><TEXT/></DOCUMENT></REPDOC>",
                "Fatal Error:1:34:Element \"TEXT\" is not at the right place."},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><COLORS/></DOCUMENT></REPDOC>",
                "Fatal Error:1:36:misplaced COLORS element.\n"},
        Refusal{"<REPDOC><COLOR ID=\"1\"/></REPDOC>",
                "Fatal Error:1:22:COLOR element must take place inside COLORS table."},
        Refusal{"<REPDOC><COLORS><COLOR ID=\"1\"/><COLOR ID=\"1\"/></COLORS></REPDOC>",
                "Fatal Error:1:45:COLOR ID already defined."},
        Refusal{"<REPDOC><FONTS><FONT ID=\"1\" NAME=\"a\"/></FONTS></REPDOC>",
                "Fatal Error:1:37:missing SIZE attribute."},
        Refusal{"<REPDOC><STYLES><STYLE NAME=\"s\" FONT=\"4\"/></STYLES></REPDOC>",
                "Fatal Error:1:41:undefined font id."},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><SECTION><TITLE LEVEL=\"one\"/></SECTION></DOCUMENT></REPDOC>",
                "Fatal Error:1:56:bad LEVEL attribute value."},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><SECTION><PARAGRAPH ALIGN=\"center\"/></SECTION></DOCUMENT></REPDOC>",
                "Fatal Error:1:63:unknown ALIGN value."},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><SECTION><POPUP_LINK/></SECTION></DOCUMENT></REPDOC>",
                "Fatal Error:1:49:missing METHOD attribute."},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><SECTION><HEADER/><HEADER/></SECTION></DOCUMENT></REPDOC>",
                "Fatal Error:1:54:HEADER already defined for this section.\n"},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><SECTION><PARAGRAPH><HEADER/></PARAGRAPH></SECTION></DOCUMENT></REPDOC>",
                "Fatal Error:1:56:HEADER can't find current section.\n"},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><SECTION><TABLE WIDTH=\"20,,80\"/></SECTION></DOCUMENT></REPDOC>",
                "Fatal Error:1:59:can't parse table width."},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><SECTION><GRAPHIC TYPE=\"XY\"><CURVE NAME=\"c\"><POINT q=\"1\"/>"
                "</CURVE></GRAPHIC></SECTION></DOCUMENT></REPDOC>",
                "Fatal Error:1:85:undefined axis q"},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><SECTION><GRAPHIC TYPE=\"XY\"><AXIS NAME=\"q\"/><CURVE NAME=\"c\">"
                "<POINT q=\"zz\"/></CURVE></GRAPHIC></SECTION></DOCUMENT></REPDOC>",
                "Fatal Error:1:102:Bad coord. value for axis q"},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><SECTION><PARAGRAPH><DATA/></PARAGRAPH></SECTION></DOCUMENT></REPDOC>",
                "Fatal Error:1:54:Internal#202: Unhandled item type (19-DATA)"},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\" COLOR=\"1\"/></REPDOC>", "Fatal Error:1:38:unknown attribute \"COLOR\""},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\" STYLE=\"none\"/></REPDOC>", "Fatal Error:1:41:undefined STYLE name."},
        Refusal{"<REPDOC><NOPE/></REPDOC>", "Fatal Error:1:14:Unknown element \"NOPE\""},
        Refusal{"<REPDOC><REPDOC/></REPDOC>", "Fatal Error:1:16:nested REPDOC element.\n"},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><SECTION><GRAPHIC TYPE=\"XY\"><AXIS NAME=\"q\"/><AXIS NAME=\"q\"/>"
                "</GRAPHIC></SECTION></DOCUMENT></REPDOC>",
                "Fatal Error:1:87:AXIS already defined."},
        // Values the counters and the layout cannot hold.
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><SECTION><TITLE LEVEL=\"255\"/></SECTION></DOCUMENT></REPDOC>",
                "Fatal Error:1:56:bad LEVEL attribute value."},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><SECTION><TABLE BORDER=\"300\"/></SECTION></DOCUMENT></REPDOC>",
                "Fatal Error:1:57:bad BORDER attribute value."},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><SECTION><TABLE><ROW><CELL ROWSPAN=\"99999999\"/></ROW></TABLE>"
                "</SECTION></DOCUMENT></REPDOC>",
                "Fatal Error:1:74:bad ROWSPAN attribute value."},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><SECTION><TABLE><ROW><CELL COLSPAN=\"-1\"/></ROW></TABLE>"
                "</SECTION></DOCUMENT></REPDOC>",
                "Fatal Error:1:68:bad COLSPAN attribute value."},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><SECTION><GRAPHIC TYPE=\"XY\" WIDTH=\"1e30\"/></SECTION></DOCUMENT></REPDOC>",
                "Fatal Error:1:69:bad WIDTH attribute value."},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"><SECTION><GRAPHIC TYPE=\"XY\"><AXIS NAME=\"q\" LINES=\"inf\"/>"
                "</GRAPHIC></SECTION></DOCUMENT></REPDOC>",
                "Fatal Error:1:83:bad LINES attribute value."},
        Refusal{"<REPDOC><FONTS><FONT ID=\"1\" NAME=\"a\" SIZE=\"100000\"/></FONTS></REPDOC>",
                "Fatal Error:1:51:bad SIZE attribute value."},
        Refusal{"<REPDOC><DOCUMENT TITLE=\"x\"></REPDOC>", "Fatal Error:1:37:tag mismatch"}));

TEST_F(Markup, DeepNestingIsRefusedQuickly) {
  QByteArray deep = "<REPDOC><DOCUMENT TITLE=\"x\"><SECTION>";
  for (int i = 0; i < 100000; ++i) deep += "<LIST TYPE=\"BULLETED\">";
  Read read(deep);
  EXPECT_FALSE(read.ok);
  EXPECT_TRUE(read.report.endsWith(QStringLiteral("elements nested too deeply."))) << read.report.toStdString();
}

TEST_F(Markup, ReportsGoToStandardErrorWithLineAndColumn) {
  testing::internal::CaptureStderr();
  { Read read("<REPDOC>\n  <NOPE/>\n</REPDOC>", false); }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fatal Error:2:8:Unknown element \"NOPE\"\n");
}

TEST_F(Markup, LocalStylesArePrivateAndExternalStylesCannotBeRedefined) {
  const QByteArray styles = "<REPDOC><COLORS><COLOR ID=\"1\" R=\"255\"/></COLORS>"
                            "<STYLES><STYLE NAME=\"s\" FORECOLOR=\"1\"/></STYLES></REPDOC>";
  DRmlHandler handler;
  handler.setReportToStderr(false);
  handler.setEnabledLocalStyle(true);
  DRmlReader reader(&handler);
  ASSERT_TRUE(reader.parseData(styles));
  ASSERT_EQ(handler.styles().size(), 1);
  EXPECT_NE(handler.styles().first()->foreColor(), DColor::getColor(255, 0, 0));
  EXPECT_EQ(DStyle::search(QStringLiteral("s")), nullptr);
  // A second read by the same handler keeps them as external styles.
  EXPECT_FALSE(reader.parseData(styles));
  EXPECT_TRUE(handler.lastReport().endsWith(QStringLiteral("STYLE NAME already defined.")));
  for (DStyle* s : handler.styles()) {
    delete s->foreColor();
    delete s;
  }
}

TEST_F(Markup, CutAndFlippedCorporaAreReadOrRefusedCleanly) {
  const QByteArray base = corpus();
  int refused = 0, read = 0;
  auto attempt = [&](const QByteArray& text) {
    Read r(text);
    (r.ok ? read : refused)++;
    if (r.ok) {
      const QByteArray again = written(r.documents);
      Read back(again);
      EXPECT_TRUE(back.ok) << back.report.toStdString();
    }
  };
  for (qsizetype cut = 0; cut < base.size(); cut += 41) attempt(base.left(cut));
  quint32 seed = 12345;
  for (int i = 0; i < 300; ++i) {
    QByteArray text = base;
    seed = seed * 1103515245u + 12345u;
    const qsizetype at = qsizetype(seed % quint32(text.size()));
    seed = seed * 1103515245u + 12345u;
    text[at] = char("<>&\"/=#;x0 \n"[seed % 12]);
    attempt(text);
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, 0);
}
