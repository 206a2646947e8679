// The report window and its library on the offscreen platform: reading,
// the failed-only and type views, links, printing, the summaries, the HTML
// export of linked reports, Save As and defect submission.
#include "fake_studio.h"
#include "qdreporter.h"
#include "qdreporterdata.h"

#include "repdoc/dexporthtml.h"
#include "repdoc/ditem.h"
#include "repdoc/drepdocview.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/ravelin.h"

#include <QDirIterator>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kData = QStringLiteral(REPORTER_DATA);

FakeStudio& studio() {
  static FakeStudio* fake = [] {
    auto* s = new FakeStudio;
    s->main = new QMainWindow;
    QDReporterShared& shared = QDReporterShared::instance();
    shared.setUp(s, nullptr, "REPORTER", QStringLiteral("Test Report Toolbar"));
    DRepdocView::setInteractive(false);
    DExportHtmlDialog::setInteractive(false);
    return s;
  }();
  return *fake;
}

// The styles of the staged styles file, which the fixtures name.
QList<DStyle*> styles() {
  studio();
  return QDReporterShared::instance().pref->styles();
}

// A copy of the fixtures in a fresh directory (names may be changed).
struct Fixtures {
  Fixtures() {
    for (const char* name : {"unit.xrd", "other.xrd", "empty.xrd", "bad.xrd"})
      QFile::copy(kData + u'/' + QLatin1String(name), dir.filePath(QLatin1String(name)));
  }
  QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
  QTemporaryDir dir;
};

// A window showing the files, in the library's current mode.
std::unique_ptr<QDReporter> open(const QStringList& files) {
  studio();
  auto window = std::make_unique<QDReporter>(QStringLiteral("Test Report"), QPixmap());
  QStringList list = files;
  window->setFiles(&list, nullptr, 0);
  return window;
}

QStringList treeNames(QTreeWidget* tree) {
  QStringList out;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) out.append((*it)->text(0));
  return out;
}

QDRListViewItem* itemNamed(QTreeWidget* tree, const QString& name) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0) == name) return static_cast<QDRListViewItem*>(*it);
  return nullptr;
}

QString readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct LogCollector : QDILogMonitor {
  void log(const QString& text) override { lines.append(text); }
  void error(const QString& text) override { errors.append(text); }
  int errorCount() const override { return int(errors.size()); }
  void resetError() override { errors.clear(); }
  QStringList lines, errors;
};

}  // namespace

TEST(ReportReader, ReadsNodesSumsAndTypesOfAReport) {
  QString error;
  auto data = readReport(kData + QStringLiteral("/unit.xrd"), styles(), nullptr, &error);
  ASSERT_TRUE(data) << error.toStdString();
  EXPECT_EQ(data->passedSum, 2);
  EXPECT_EQ(data->failedSum, 1);
  EXPECT_EQ(data->notExecutedSum, 3);
  EXPECT_EQ(data->types, (QStringList{"Global Report", "Services", "Tests", "Elements"}));
  const QList<QDReporterNode*> nodes = data->dataTree->nodes();
  ASSERT_EQ(nodes.size(), 7);
  EXPECT_EQ(nodes[0]->base, QStringLiteral("/proj/"));
  for (QDReporterNode* node : nodes) EXPECT_NE(node->firstItem, nullptr) << node->name.toStdString();
}

TEST(ReportReader, RefusesNodesWithoutNameAndFilesWithoutMarkup) {
  const struct {
    QByteArray text;
    const char* message;
  } cases[] = {
      {"<XROD><REPDOC><DOCUMENT TITLE=\"t\" TAG=\"d\"><XROD:NODE type=\"T\"><SECTION/></XROD:NODE></DOCUMENT></REPDOC></XROD>",
       "Xml/ROD, unvalable name attribute.\n"},
      {"<XROD><REPDOC><DOCUMENT TITLE=\"t\" TAG=\"d\"><XROD:NODE name=\"\"><SECTION/></XROD:NODE></DOCUMENT></REPDOC></XROD>",
       "Xml/ROD, unvalable type attribute.\n"},
      {"<XROD></XROD>", "nested XMLROD init element.\n"},
      {"<REPDOC><DOCUMENT TITLE=\"t\" TAG=\"d\"><XROD:NODE name=\"a\" type=\"b\"/></DOCUMENT></REPDOC>",
       "Xml/ROD, node outside of an XROD element.\n"},
  };
  for (const auto& c : cases) {
    QDstXmlRodReader reader;
    EXPECT_FALSE(reader.parse(c.text, QStringLiteral("x.xrd"), nullptr)) << c.text.constData();
    EXPECT_EQ(reader.errorString(), QString::fromLatin1(c.message));
    DDocument::deleteDocuments(reader.documents());
    delete reader.takeDataTree();
  }
}

TEST(ReportFilter, KeepsThePathToEveryFailureAndHidesTypesExactly) {
  auto data = readReport(kData + QStringLiteral("/unit.xrd"), styles(), nullptr);
  ASSERT_TRUE(data);
  QDReporterFilter failedOnly;
  failedOnly.setCriterion(QDReporterFilter::State, QStringLiteral("ko"));
  QDReporterFilterSet set;
  set.setFilter(failedOnly);
  set.apply({data.get()}, styles());
  ASSERT_EQ(set.records().size(), 1);
  ASSERT_TRUE(set.records()[0]->dataTree);
  QStringList names;
  for (QDReporterNode* node : set.records()[0]->dataTree->nodes()) names.append(node->name);
  // The passed service FIFO stays as the way to its failed test.
  EXPECT_EQ(names, (QStringList{"unit", "FIFO", "Test POP", "Element 1"}));

  // A type is hidden by its exact name: "Test" hides nothing, "Tests" hides every test.
  QDReporterFilter types;
  types.setCriterion(QDReporterFilter::Type, QStringLiteral("Test"));
  types.setCriterion(QDReporterFilter::Type, QStringLiteral("Servic.*"));
  EXPECT_TRUE(types.excluded(*data->dataTree).isEmpty());
  types.setCriterion(QDReporterFilter::Type, QStringLiteral("Tests"));
  EXPECT_EQ(types.excluded(*data->dataTree).size(), 3);
  types.removeTypePattern(QStringLiteral("Tests"));
  EXPECT_TRUE(types.excluded(*data->dataTree).isEmpty());
}

TEST(ReportSummary, CountsEveryReportAndShowsAnEmptyOneAsWithoutResult) {
  auto unit = readReport(kData + QStringLiteral("/unit.xrd"), styles(), nullptr);
  auto empty = readReport(kData + QStringLiteral("/empty.xrd"), styles(), nullptr);
  ASSERT_TRUE(unit && empty);
  DDocument* summary = QDReporterFilterSet::buildSummary({unit.get(), empty.get()}, {});
  QStringList cells;
  for (DItem* row = summary->child()->toItemContainer()->child()->toItemContainer()->child(); row; row = row->next()) {
    QStringList line;
    for (DItem* cell = row->toItemContainer()->child(); cell; cell = cell->next()) {
      if (DCellText* text = cell->toCellText()) line.append(text->text());
      else if (DItem* child = cell->toItemContainer()->child(); child && child->toText()) line.append(child->toText()->text());
      else line.append(QStringLiteral("link"));
    }
    cells.append(line.join(u'|'));
  }
  EXPECT_EQ(cells, (QStringList{"Name|Status|Failed|Passed|Inconclusive|Total", "link|Failed|1|2|3|6",
                                "link|No result|0|0|0|0", "Total|1|2|3|6"}));
  DDocument::deleteDocuments(summary);
}

TEST(ReportWindow, ShowsTheFailedTestAndTogglesFailedOnly) {
  Fixtures f;
  auto window = open({f.path("unit.xrd")});
  QDRListView* tree = window->treePane();
  EXPECT_EQ(treeNames(tree), (QStringList{"unit.xrd", "unit", "FIFO", "Test PUSH", "Test POP", "Element 1", "QUEUE",
                                          "Test SKIP"}));
  tree->setCurrentItem(tree->topLevelItem(0));
  ASSERT_TRUE(tree->selectNextFailed());
  EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("unit"));
  ASSERT_TRUE(tree->selectNextFailed());
  EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Test POP"));
  EXPECT_TRUE(tree->selectNextFailed());
  EXPECT_FALSE(tree->selectNextFailed());

  window->failedtests();
  EXPECT_TRUE(QDReporterShared::instance().failedOnly);
  EXPECT_EQ(treeNames(tree), (QStringList{"unit.xrd", "unit", "FIFO", "Test POP", "Element 1"}));
  // A second window opens in the library's mode.
  auto second = open({f.path("other.xrd")});
  // A report without failure shows only its file.
  EXPECT_EQ(treeNames(second->treePane()), QStringList{QStringLiteral("other.xrd")});
  window->alltests();
  EXPECT_EQ(treeNames(tree).size(), 8);
}

TEST(ReportWindow, HidesATypeFromTheCommandsMenuWithEverythingBelowIt) {
  Fixtures f;
  auto window = open({f.path("unit.xrd")});
  window->activated();
  ASSERT_NE(window->commandsMenu(), nullptr);
  window->updateToolMenu();
  window->typeCheck(QStringLiteral("Services"));
  EXPECT_EQ(treeNames(window->treePane()), (QStringList{"unit.xrd", "unit"}));
  window->typeCheck(QStringLiteral("Services"));
  EXPECT_EQ(treeNames(window->treePane()).size(), 8);
}

TEST(ReportWindow, FollowsLinksOnlyToExistingReportsAndAsksForOtherSchemes) {
  Fixtures f;
  FakeStudio& s = studio();
  auto window = open({f.path("unit.xrd")});
  DLink toOther(QStringLiteral("xrdlink://other.xrd#o2"));
  window->resolveLink(&toOther);
  ASSERT_EQ(window->reports().size(), 1);
  EXPECT_EQ(window->reports()[0]->fileName, f.path("other.xrd"));

  DLink missing(QStringLiteral("xrdlink://../../etc/passwd"));
  window->resolveLink(&missing);
  EXPECT_EQ(window->reports()[0]->fileName, f.path("other.xrd"));
  EXPECT_TRUE(s.console.toPlainText().contains(QStringLiteral("does not exist")));

  s.links.clear();
  QStringList asked;
  bool answer = false;
  QDReporterShared::instance().confirmLink = [&](QWidget*, const QString& link) {
    asked.append(link);
    return answer;
  };
  DLink web(QStringLiteral("javascript:alert(1)"));
  window->resolveLink(&web);
  EXPECT_EQ(asked, QStringList{QStringLiteral("javascript:alert(1)")});
  EXPECT_TRUE(s.links.isEmpty());
  answer = true;
  window->resolveLink(&web);
  EXPECT_EQ(s.links, QStringList{QStringLiteral("3 javascript:alert(1)")});
  QDReporterShared::instance().confirmLink = nullptr;
}

TEST(ReportWindow, HandsSourceLinksToTheStudioWithTheBaseOfTheirNode) {
  Fixtures f;
  FakeStudio& s = studio();
  auto window = open({f.path("unit.xrd")});
  QDRListViewItem* pop = itemNamed(window->treePane(), QStringLiteral("Test POP"));
  ASSERT_TRUE(pop && pop->node);
  DLink* link = nullptr;
  for (DItem* item = pop->document; item && !link; item = item->next())
    if (item->toParagraph()) link = item->toItemContainer()->child()->toLink();
  ASSERT_NE(link, nullptr);
  s.links.clear();
  window->resolveLink(link);
  EXPECT_EQ(s.links, QStringList{QStringLiteral("3 /proj/src/fifo.c line 12")});
}

TEST(ReportWindow, PrintsToPdf) {
  Fixtures f;
  auto window = open({f.path("unit.xrd")});
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(f.dir.filePath(QStringLiteral("unit.pdf")));
  EXPECT_GE(window->printTo(&printer), 1);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {printer.outputFileName(), QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(20000)) << "pdftotext (poppler-utils) is needed";
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("Test POP failed"))) << text.toStdString();
}

TEST(ReportWindow, WritesTheBatchSummaryLines) {
  Fixtures f;
  studio();
  QDReporter window(QStringLiteral("Test Report"), QPixmap());
  window.setNode(nodeData{0, QStringLiteral("Suite.Group.T1")});
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Test Report [T1]"));
  QStringList files{f.path("unit.xrd"), f.path("other.xrd"), f.path("nowhere.xrd")};
  testing::internal::CaptureStdout();
  window.setFiles(&files, nullptr, 5);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "TestNode: Suite.Group.T1\n\t[6] Test Case Passed\n\t[1] Test Case Failed\n");
  EXPECT_TRUE(studio().console.toPlainText().contains(QStringLiteral("nowhere.xrd")));
  EXPECT_TRUE(window.headerShown());
}

TEST(ReportExport, WritesEveryLinkedReportOnceWellFormedAndEscaped) {
  Fixtures f;
  // A hostile report name and a hostile source path.
  const QString hostile = f.path("a&b<\"x'>.xrd");
  QByteArray text = readAll(f.path("unit.xrd")).toUtf8();
  text.replace("src/fifo.c line 12", "src/&lt;b&gt;&amp;&quot;x.c line 3");
  {
    QFile out(hostile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
  }
  auto window = open({hostile, f.path("other.xrd")});
  QTemporaryDir html;
  LogCollector log;
  window->exportHTML(html.path(), QString(), nullptr, &log);
  QStringList pages;
  for (QDirIterator it(html.path(), {QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files); it.hasNext();)
    pages.append(QFileInfo(it.next()).fileName());
  pages.sort();
  // The two open reports, the unit report they link to, and the summary; each once.
  EXPECT_EQ(pages.size(), 4) << pages.join(u' ').toStdString();
  EXPECT_EQ(log.errors.size(), 1);
  EXPECT_TRUE(log.errors.value(0).contains(QStringLiteral("missing.xrd")));
  for (const QString& page : pages) {
    const QString body = readAll(html.filePath(page));
    EXPECT_FALSE(body.contains(QStringLiteral("<b>&"))) << page.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("file:////"))) << page.toStdString();
    QProcess tidy;
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), html.filePath(page)});
    ASSERT_TRUE(tidy.waitForFinished(20000));
    EXPECT_LT(tidy.exitCode(), 2) << page.toStdString() << tidy.readAllStandardError().toStdString();
  }
  const QString first = readAll(html.filePath(pages.filter(QStringLiteral("a_b")).value(0)));
  EXPECT_TRUE(first.contains(QStringLiteral("href=\"file:///proj/src/%3Cb%3E&amp;%22x.c\""))) << first.toStdString();
}

TEST(ReportSaveAs, RefusesTheSourceByAnyPathAndWritesAtomically) {
  Fixtures f;
  auto window = open({f.path("unit.xrd")});
  QDReporterShared& shared = QDReporterShared::instance();
  QStringList answers{f.dir.path() + QStringLiteral("/./sub/../unit.xrd"), f.path("other.xrd"), f.path("copy.xrd"), QString()};
  QStringList warnings;
  int questions = 0;
  QFile::link(f.path("unit.xrd"), f.path("alias.xrd"));
  answers.prepend(f.path("alias.xrd"));
  QDir(f.dir.path()).mkdir(QStringLiteral("sub"));
  shared.saveFileName = [&](QWidget*, const QString&, const QString&, const QString&) { return answers.takeFirst(); };
  shared.question = [&](QWidget*, const QString&, const QString&) { return ++questions > 1; };
  shared.warning = [&](QWidget*, const QString&, const QString& text) { warnings.append(text); };
  const QString before = readAll(f.path("unit.xrd"));
  const QString otherBefore = readAll(f.path("other.xrd"));
  window->saveAs();
  // The alias and the dotted path both name the source; the existing other.xrd is kept after "No".
  EXPECT_EQ(warnings.size(), 2);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(readAll(f.path("unit.xrd")), before);
  EXPECT_EQ(readAll(f.path("other.xrd")), otherBefore);
  EXPECT_EQ(readAll(f.path("copy.xrd")), before);
  EXPECT_EQ(answers, QStringList{QString()});
  shared.saveFileName = nullptr;
  shared.question = nullptr;
  shared.warning = nullptr;
}

TEST(ReportDefect, FillsTheFormOfTheSelectedItem) {
  Fixtures f;
  FakeStudio& s = studio();
  auto* recorder = new RavelinRecorder;
  RavelinInterface tracker({}, {}, {}, {}, {}, {}, std::unique_ptr<RavelinBackend>(recorder));
  ASSERT_EQ(tracker.establishConnection(), 0);
  s.tracker = &tracker;
  auto window = open({f.path("unit.xrd")});
  window->treePane()->setCurrentItem(itemNamed(window->treePane(), QStringLiteral("Test POP")));
  s.console.clear();
  window->submitRavelin();
  const QString calls = recorder->calls.join(u'\n');
  EXPECT_TRUE(calls.contains(QStringLiteral("Kolvane:unit.xrd:Test POP"))) << calls.toStdString();
  EXPECT_TRUE(calls.contains(QStringLiteral("Item type:   Tests"))) << calls.toStdString();
  EXPECT_FALSE(s.console.toPlainText().contains(QStringLiteral("Stopped"))) << s.console.toPlainText().toStdString();
  s.tracker = nullptr;
}

TEST(ReportWindow, FindsATextInTheShownReport) {
  Fixtures f;
  auto window = open({f.path("unit.xrd")});
  window->find(QStringLiteral("got [0-9]"));
  EXPECT_EQ(window->mainView()->selectedText().simplified(), QStringLiteral("got 4"));
  QRegExp wildcard(QStringLiteral("expected ?"), Qt::CaseInsensitive, QRegExp::Wildcard);
  window->findDialogSearch(wildcard);
  EXPECT_EQ(window->mainView()->selectedText().simplified(), QStringLiteral("expected 3"));
}

TEST(ReportPreferences, RoundTripTheirSettingsAndShowTheirPages) {
  studio();
  QDReporterPref pref(nullptr, "REPORTER");
  pref.setBackground(QColor(10, 20, 30));
  pref.setAutoRaise(false);
  pref.setDepth(2);
  std::unique_ptr<QDRes> group(pref.toResources(QByteArray()));
  QDReporterPref back(nullptr, "REPORTER");
  back.fromResources(group.get());
  EXPECT_EQ(back.background(), QColor(10, 20, 30));
  EXPECT_FALSE(back.autoRaise());
  EXPECT_EQ(back.depth(), 2);
  QDReporterPref crc(nullptr, "CRC");
  crc.fromResources(group.get());
  EXPECT_EQ(crc.depth(), 4);
  EXPECT_EQ(crc.pages()->title(), QStringLiteral("Code Review Viewer"));
  EXPECT_EQ(crc.pages()->helpTag(), QStringLiteral("pref-cr"));
  std::unique_ptr<QWidget> page(back.pages()->createWidget(nullptr));
  back.pages()->defaults();
  back.pages()->apply();
  EXPECT_EQ(back.depth(), 4);
  std::unique_ptr<QWidget> styles(back.pages()->child()->createWidget(nullptr));
  EXPECT_NE(styles, nullptr);
}
