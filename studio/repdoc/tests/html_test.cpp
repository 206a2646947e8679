// Template variables and expressions, the HTML configuration, the HTML
// writer (escaping, file names, pictures, popups) and the export classes.
#include "repdoc/dexporthtml.h"
#include "repdoc/dhtmlwriter.h"
#include "test_util.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdres.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

class Html : public SharedTables {};

static QDRes* resources(const char* text) {
  QDRes* res = QDRes::readText(QByteArray(text), QStringLiteral("test.cfg"));
  EXPECT_TRUE(res) << text;
  return res;
}

// The HTML of the documents of a markup text, written on a stream.
static QString htmlOf(const QByteArray& markup, const char* config) {
  Read read(markup);
  EXPECT_TRUE(read.ok) << read.report.toStdString();
  QString out;
  QTextStream stream(&out);
  DHTMLWriter writer(&stream);
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("c.cfg")));
  file.open(QIODevice::WriteOnly);
  file.write(config);
  file.close();
  writer.setDirectory(dir.path() + QLatin1Char('/'));
  EXPECT_TRUE(writer.setConfig(file.fileName()));
  writer.doItemList(read.documents);
  stream.flush();
  return out;
}

TEST_F(Html, ExpressionsMixTextsAndVariables) {
  QDRes* res = resources("e = ( \"a\", TITLE_LEVEL, 12, NOT_A_VAR, ( \"x\" ), \"b\" );");
  DValuator valuator;
  DVarExpr expr;
  ASSERT_TRUE(expr.fromResources(res, &valuator));
  DTitle title(2);
  valuator.pushItemVar(&title);
  QString out;
  QTextStream stream(&out);
  expr.generate(stream, &valuator);
  expr.generate(stream, nullptr);
  stream.flush();
  EXPECT_EQ(out, QStringLiteral("a2bab"));
  valuator.popItemVar();
  EXPECT_EQ(valuator.search(DValuator::TITLE_LEVEL), nullptr);
  QDRes* str = resources("e = \"a\";");
  EXPECT_FALSE(expr.fromResources(str, &valuator));
  delete res;
  delete str;
}

TEST_F(Html, ScopesFollowTheItemsAndSpecialsComeFirst) {
  Read read(inSection("<TABLE WIDTH=\"25,50\"><ROW><CELL_TEXT>a</CELL_TEXT><CELL_TEXT>b</CELL_TEXT></ROW></TABLE>"
                      "<LINK TARGET=\"t:s\"><TEXT>l</TEXT></LINK>"));
  ASSERT_TRUE(read.ok);
  DTable* table = read.documents->child()->toItemContainer()->child()->toTable();
  DValuator v;
  v.pushItemVar(table);
  v.pushItemVar(table->child());
  v.pushItemVar(table->child()->toItemContainer()->child()->next());
  EXPECT_EQ(v.search(DValuator::TABLE_COLUMNS)->toVInt()->value(), 2);
  EXPECT_FLOAT_EQ(v.search(DValuator::TABLE_WIDTH)->toVFloat()->value(), 0.75f);
  EXPECT_EQ(v.search(DValuator::CELL_COL)->toVInt()->value(), 1);
  EXPECT_FLOAT_EQ(v.search(DValuator::CELL_WIDTH)->toVFloat()->value(), 0.5f);
  v.insertSpecialVar(new DVInt(DValuator::CELL_COL, 7));
  v.insertSpecialVar(new DVInt(DValuator::CELL_COL, 8));
  EXPECT_EQ(v.search(DValuator::CELL_COL)->toVInt()->value(), 8);
  v.removeSpecialVar(DValuator::CELL_COL, true);
  EXPECT_EQ(v.search(DValuator::CELL_COL)->toVInt()->value(), 7);
  v.popItemVar();
  v.popItemVar();
  v.popItemVar();
  EXPECT_EQ(v.search(DValuator::TABLE_COLUMNS), nullptr);
  DHTMLValuator h;
  EXPECT_EQ(h.toVarType(QStringLiteral("GRAPHIC_HEIGHT"), false), 35);
  EXPECT_EQ(h.toVarType(QStringLiteral("HTML_FILE_NAME"), false), 36);
  EXPECT_EQ(h.strVarType(40, true), QStringLiteral("HTML_TABLE_WIDTH"));
  EXPECT_EQ(h.strVarType(5, true), QString(QLatin1String("")));
}

struct ConfigError {
  const char* text;
  const char* message;
};

class HtmlConfigError : public Html, public testing::WithParamInterface<ConfigError> {};

TEST_P(HtmlConfigError, IsThrownWithItsMessage) {
  QDRes* res = resources(GetParam().text);
  DHTMLRes config;
  DHTMLValuator valuator;
  try {
    config.fromResources(res, &valuator);
    ADD_FAILURE() << "no error";
  } catch (const DHTMLRes::Error& e) {
    EXPECT_EQ(e.message.toStdString(), GetParam().message);
  }
  delete res;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HtmlConfigError,
    testing::Values(ConfigError{"dhtml { title = \"x\"; }", "dhtml.title must be a group"},
                    ConfigError{"dhtml { tt_font = 3; }", "dhtml.font_tt must be a list of strings."},
                    ConfigError{"dhtml { image { text = ( \"a\" ); text = ( \"b\" ); } }",
                                "dhtml.image.text already defined."},
                    ConfigError{"dhtml { index { TITLE = 1; } }", "dhtml.index.TITLE must be a group."},
                    ConfigError{"dhtml { convert_text { replace = ( \"a\", ( \"b\" ) ); } }",
                                "dhtml.convert_text.replace must have a char as first element."},
                    ConfigError{"dhtml { popup_link { tooltip = 1; } }", "dhtml.popup_link.tooltip must be a group"},
                    ConfigError{"dhtml { file { extension = 1; } }", "dhtml.file.extension must be a defined string."}));

TEST_F(Html, TitlesListsAndIndexesUseTheirTemplates) {
  const char* config =
      "dhtml { title { max_level = 3; begin = ( \"<H\", HTML_TITLE_LEVEL, \">\" ); end = ( \"</H>\" ); }"
      " list { begin = ( \"<\", HTML_LIST_TYPE, \">\" ); item_begin = ( \"<LI>\" ); }"
      " paragraph { begin = ( \"<P>\" ); }"
      " index { entry = ( \"[d]\" ); TITLE { entry = ( \"[t\", TITLE_FULL_NUMBER, \"]\" ); } }"
      " convert_text { first_space = ( \" \" ); extra_space = ( \"&#26;nbsp;\" ); } }";
  const QString html = htmlOf(inSection("<TITLE LEVEL=\"4\"><TEXT>deep</TEXT></TITLE><TITLE LEVEL=\"0\"/>"
                                        "<INDEX ITEM=\"TITLE\"/><INDEX ITEM=\"TABLE\"/><TABLE/>"
                                        "<LIST TYPE=\"NUMBERED\"><PARAGRAPH><TEXT>a  b</TEXT></PARAGRAPH></LIST>"
                                        "<PARAGRAPH><TEXT>c</TEXT></PARAGRAPH>"),
                              config);
  EXPECT_TRUE(html.contains(QStringLiteral("<H3>deep</H>"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("<H1></H>")));
  EXPECT_TRUE(html.contains(QStringLiteral("[t1][t1]"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("[d]")));
  EXPECT_TRUE(html.contains(QStringLiteral("<OL><LI>a &nbsp;b<P>c")));
}

TEST_F(Html, TextsAndVariablesCannotOpenMarkup) {
  const char* config = "dhtml { link { begin = ( \"<A HREF='\", HTML_LINK, \"'>\" ); end = ( \"</A>\" ); }"
                       " document { begin = ( \"<T>\", DOCUMENT_TITLE, \"</T>\" ); } }";
  const QString html = htmlOf("<REPDOC><DOCUMENT TITLE=\"&lt;script&gt;x\"><SECTION>"
                              "<LINK TARGET=\"t'&gt;&lt;b&gt;:s\"><TEXT>&lt;i&gt; &amp; </TEXT></LINK>"
                              "</SECTION></DOCUMENT></REPDOC>",
                              config);
  EXPECT_TRUE(html.contains(QStringLiteral("<T>&lt;script&gt;x</T>"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("<A HREF='s.html#t&#39;&gt;&lt;b&gt;'>&lt;i&gt;&amp;</A>")))
      << html.toStdString();
}

TEST_F(Html, PopupsAreWrittenAfterTheirLinksOnce) {
  const char* config = "dhtml { popup { begin = ( \"[\" ); end = ( \"]\" ); } }";
  const QString html = htmlOf(inSection("<POPUP TAG=\"p\"><TEXT>in</TEXT><POPUP_LINK TARGET=\"p:s\" METHOD=\"POINTER\">"
                                        "<TEXT>again</TEXT></POPUP_LINK></POPUP>"
                                        "<POPUP_LINK TARGET=\"p:s\" METHOD=\"TOOLTIP\"><TEXT>see</TEXT></POPUP_LINK>"),
                              config);
  EXPECT_EQ(html, QStringLiteral("see[inagain]"));
}

// Every file below a directory, with its bytes.
static QMap<QString, QByteArray> filesIn(const QString& root) {
  QMap<QString, QByteArray> files;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    files.insert(QDir(root).relativeFilePath(path), f.readAll());
  }
  return files;
}

TEST_F(Html, SectionFilesStayInTheDirectoryWithNamesOfTheirOwn) {
  QTemporaryDir top;
  const QString out = top.filePath(QStringLiteral("out"));
  QDir().mkpath(out);
  Read read("<REPDOC><DOCUMENT TITLE=\"d\"><SECTION TAG=\"../../escape\"><GRAPHIC TYPE=\"SECTORS\"><AXIS NAME=\"v\"/>"
            "<CURVE NAME=\"c\"><POINT v=\"1\"/></CURVE></GRAPHIC></SECTION><SECTION TAG=\"a b\"/>"
            "<SECTION TAG=\"a_b\"><GRAPHIC TYPE=\"XY\"/></SECTION><SECTION/></DOCUMENT></REPDOC>");
  ASSERT_TRUE(read.ok);
  DHTMLWriter writer(out + QLatin1Char('/'), DHTMLWriter::SECTION_FILES);
  writer.doItemList(read.documents);
  const QMap<QString, QByteArray> files = filesIn(top.path());
  EXPECT_EQ(files.keys(), QStringList({"out/_._.._escape.html", "out/_._.._escape_img1.png", "out/_.html",
                                       "out/a_b.html", "out/a_b_2.html", "out/a_b_2_img2.png"}));
  // A second run writes the same bytes.
  DHTMLWriter again(out + QLatin1Char('/'), DHTMLWriter::SECTION_FILES);
  again.doItemList(read.documents);
  EXPECT_EQ(filesIn(top.path()), files);
}

TEST_F(Html, AnUnwritableDirectoryThrowsAndKeepsEarlierFiles) {
  Read read("<REPDOC><DOCUMENT TITLE=\"d\" TAG=\"sub/report\"><SECTION/></DOCUMENT></REPDOC>");
  DHTMLWriter writer(QStringLiteral("/nonexistent/dir/"), DHTMLWriter::DOCUMENT_FILES);
  try {
    writer.doItemList(read.documents);
    ADD_FAILURE() << "no error";
  } catch (const DHTMLWriter::Error& e) {
    EXPECT_EQ(e.message, QStringLiteral("Can't open file \"report.html\"\n"));
  }
}

TEST_F(Html, ImagesConvertedToPngGetOneNameEach) {
  QTemporaryDir dir;
  const QString pix = dir.filePath(QStringLiteral("pix")), out = dir.filePath(QStringLiteral("out"));
  QDir().mkpath(pix);
  QDir().mkpath(out);
  QImage red(4, 4, QImage::Format_RGB32), blue(6, 6, QImage::Format_RGB32);
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  red.save(pix + QStringLiteral("/a.bmp"), "BMP");
  blue.save(pix + QStringLiteral("/a.jpg"), "JPG");
  Read read(inSection("<IMAGE NAME=\"a.bmp\"/><IMAGE NAME=\"a.jpg\"/><IMAGE NAME=\"a.bmp\"/><IMAGE NAME=\"../pix/a.bmp\"/>"));
  QString html;
  QTextStream stream(&html);
  DHTMLWriter writer(&stream);
  writer.setDirectory(out + QLatin1Char('/'));
  QFile cfg(dir.filePath(QStringLiteral("c.cfg")));
  cfg.open(QIODevice::WriteOnly);
  cfg.write("dhtml { image { png = ( \"[\", HTML_PNG_FILE_NAME, \"]\" ); text = ( \"(\", IMAGE_NAME, \")\" ); } }");
  cfg.close();
  ASSERT_TRUE(writer.setConfig(cfg.fileName()));
  writer.addPixmapPath(pix);
  writer.doItemList(read.documents);
  stream.flush();
  EXPECT_EQ(html, QStringLiteral("[a.png][a_2.png][a.png](../pix/a.bmp)"));
  EXPECT_EQ(QImage(out + QStringLiteral("/a_2.png")).width(), 6);
}

TEST_F(Html, TheExporterReportsThroughTheLog) {
  QTemporaryDir dir;
  Read read(inSection("<TEXT>x</TEXT>"));
  QString logText, errors;
  QTextStream logStream(&logText), errorStream(&errors);
  QDLogConsole log(&logStream, &errorStream);
  DExportHtml exporter(dir.filePath(QStringLiteral("html")), dir.filePath(QStringLiteral("missing.cfg")));
  exporter.generate(read.documents, nullptr, &log);
  errorStream.flush();
  EXPECT_EQ(log.errorCount(), 1);
  EXPECT_TRUE(errors.contains(QStringLiteral("missing.cfg\n\nFile not Found."))) << errors.toStdString();
  DExportHtml blocked(QStringLiteral("/nonexistent/a/b"));
  blocked.generate(read.documents, nullptr, &log);
  EXPECT_EQ(log.errorCount(), 2);
}

TEST_F(Html, ViewerLinksBecomeFileLinksAndSortLinksBold) {
  QString html;
  QTextStream stream(&html);
  QDViewerHTMLWriter writer(&stream);
  Read read(inSection("<LINK TARGET=\"/src/app/main.c line 12\"><TEXT>main</TEXT></LINK>"
                      "<LINK TARGET=\"sort:3:1\"><TEXT>col</TEXT></LINK><LINK TARGET=\"other\"><TEXT>no</TEXT></LINK>"));
  writer.setBaseForLink(QStringLiteral("/src/doc/../"));
  EXPECT_EQ(writer.baseForLink(), QStringLiteral("/src"));
  writer.doItemList(read.documents);
  stream.flush();
  EXPECT_EQ(html, QStringLiteral("<a href=\"./app/main.c\">main</a><b>col</b>"));
  html.clear();
  QDViewerHTMLWriter absolute(&stream);
  absolute.doItemList(read.documents);
  stream.flush();
  EXPECT_TRUE(html.startsWith(QStringLiteral("<a href=\"file:////src/app/main.c\">main</a>"))) << html.toStdString();
}

TEST_F(Html, TheDialogAsksForADirectoryThenExportsEveryDocument) {
  QTemporaryDir dir;
  Read read("<REPDOC><DOCUMENT TITLE=\"a\" TAG=\"first\"><SECTION/></DOCUMENT>"
            "<DOCUMENT TITLE=\"b\" TAG=\"second\"><SECTION/></DOCUMENT></REPDOC>");
  DExportHtmlDialog dialog(read.documents, qEnvironmentVariable("DV_STAGE") + QStringLiteral("/lib/dhtml.cfg"));
  dialog.setDirectory(QString());
  testing::internal::CaptureStderr();
  dialog.accept();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning:You must select a directory first\n");
  EXPECT_NE(dialog.result(), int(QDialog::Accepted));
  const QString target = dir.filePath(QStringLiteral("html"));
  dialog.setDirectory(target);
  dialog.accept();
  EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
  EXPECT_TRUE(QFile::exists(target + QStringLiteral("/first.html")));
  EXPECT_TRUE(QFile::exists(target + QStringLiteral("/second.html")));
  DExportHtmlDialog next;
  EXPECT_EQ(next.directory(), target);
  next.setConfigFile(dir.filePath(QStringLiteral("none.cfg")));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(next.generateConfigured(read.documents));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning:" + dir.filePath(QStringLiteral("none.cfg")).toStdString() + "\n\nFile not Found.\n");
}
