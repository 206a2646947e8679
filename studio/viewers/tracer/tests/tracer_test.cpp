// The trace viewer window on the dynamic trace the host port's runtime wrote
// for the traced heating sample (data/heating.tsf and data/heating.tdf).
#include "fake_studio.h"

#include "qdtgeneratecsv.h"
#include "qdtracer.h"
#include "qdtview.h"
#include "tdf.h"
#include "tdfobjects.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString kData = QStringLiteral(TRACER_DATA);
const QString kTsf = kData + QStringLiteral("/heating.tsf");
const QString kTdf = kData + QStringLiteral("/heating.tdf");

QList<QByteArray> lines(const QString& file) {
  QFile f(file);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
  QList<QByteArray> out = f.readAll().split('\n');
  if (!out.isEmpty() && out.back().isEmpty()) out.pop_back();
  return out;
}

// The calls and returns a dynamic trace holds.
int callsAndReturns(const QList<QByteArray>& tdf) {
  int n = 0;
  for (const QByteArray& l : tdf)
    if (l.startsWith("ME ") || l.startsWith("MR ")) ++n;
  return n;
}

void write(const QString& file, const QList<QByteArray>& content) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  for (const QByteArray& l : content) f.write(l + '\n');
}

class Tracer : public StudioSuite {
protected:
  void SetUp() override {
    studio()->console.clear();
    studio()->onProgress = nullptr;
    ASSERT_FALSE(QDTracer::isDisabled());
  }
  QTemporaryDir tmp;
};

TEST_F(Tracer, DrawsEveryCallAndReturnOfTheSampleTrace) {
  const int expected = callsAndReturns(lines(kTdf));
  ASSERT_EQ(expected, 96);
  QDTracer window(0, {kTsf}, {kTdf});
  ASSERT_FALSE(window.staticLoadFailed()) << studio()->console.toPlainText().toStdString();
  QDTView* view = window.view();
  EXPECT_EQ(view->arrowCount(), expected);
  EXPECT_EQ(view->rowCount(), expected);
  // The world and the one instance of the sample's file.
  ASSERT_EQ(view->columnCount(), 2);
  EXPECT_EQ(view->lifelines()[1]->text(), QStringLiteral("heating.c"));
  // Every call comes from the world to heating.c, every return goes back.
  TDFMessage* first = view->objectAtRow(0)->asMessage();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(QDTView::labelOf(first), QStringLiteral("heat_init"));
  EXPECT_EQ(view->columnOf(first->source()), 0);
  EXPECT_EQ(view->columnOf(first->target()), 1);
  ASSERT_NE(view->objectAtRow(1)->asReturn(), nullptr);
  EXPECT_EQ(view->objectAtRow(1)->asReturn()->message(), first);
  // The canvas holds every row at every zoom.
  const int height = view->widget()->height();
  EXPECT_GE(height, view->headerHeight() + expected * view->rowHeight());
  window.zoomIn();
  EXPECT_GT(view->widget()->height(), height);
  window.zoomOut();
  window.zoomOut();
  EXPECT_LT(view->widget()->height(), height);
  // The instance tree names the file and its instance.
  QStringList names;
  for (QTreeWidgetItemIterator it(window.instanceTree()); *it; ++it) names << (*it)->text(0);
  EXPECT_EQ(names, (QStringList{QStringLiteral("heating.c"), QStringLiteral("heating.c")}));
}

TEST_F(Tracer, StaticPartOnlyWithoutDynamicFileAndErrorsForMissingFiles) {
  QDTracer window(0, {kTsf}, {});
  EXPECT_EQ(window.view()->arrowCount(), 0);
  EXPECT_FALSE(window.staticLoadFailed());
  const QString tsf = tmp.filePath(QStringLiteral("none.tsf")), tdf = tmp.filePath(QStringLiteral("none.tdf"));
  QDTracer missing(0, {tsf, kTsf}, {tdf});
  const QString console = studio()->console.toPlainText();
  EXPECT_TRUE(console.contains(QStringLiteral("Error: can't open file \"%1\"").arg(tsf))) << console.toStdString();
  EXPECT_TRUE(console.contains(QStringLiteral("Error: can't open file \"%1\"").arg(tdf))) << console.toStdString();
  EXPECT_FALSE(missing.staticLoadFailed());
}

TEST_F(Tracer, FollowedFileShowsLinesAppendedWhileOpen) {
  const QList<QByteArray> all = lines(kTdf);
  const QString tdf = tmp.filePath(QStringLiteral("run.tdf"));
  const int half = all.size() / 2;
  write(tdf, all.mid(0, half));
  QDTracer window(2, {kTsf}, {tdf});
  EXPECT_EQ(window.view()->arrowCount(), callsAndReturns(all.mid(0, half)));
  // The rest arrives while the window is open; a last line without its line feed waits.
  QFile f(tdf);
  ASSERT_TRUE(f.open(QIODevice::Append));
  for (int i = half; i < all.size() - 1; ++i) f.write(all[i] + '\n');
  f.write(all.back());
  f.flush();
  QTRY_COMPARE_WITH_TIMEOUT(window.view()->arrowCount(), callsAndReturns(all.mid(0, all.size() - 1)), 3000);
  f.write("\n");
  f.close();
  QTRY_COMPARE_WITH_TIMEOUT(window.view()->arrowCount(), callsAndReturns(all), 3000);
  // A file that became shorter is read again from its start.
  write(tdf, all.mid(0, 12));
  QTRY_COMPARE_WITH_TIMEOUT(window.view()->arrowCount(), callsAndReturns(all.mid(0, 12)), 3000);
}

TEST_F(Tracer, LiveLinesFromTheStudioChannel) {
  QDTracer window(4, {kTsf}, {});
  EXPECT_TRUE(studio()->connected);
  int shown = 0;
  for (const QByteArray& l : lines(kTdf)) {
    window.streamCharReceived(l.constData());
    if (l.startsWith("ME ") || l.startsWith("MR ")) EXPECT_EQ(window.view()->arrowCount(), ++shown);
  }
  window.addTDFLine(nullptr);
  EXPECT_EQ(window.view()->arrowCount(), 96);
  // A new trace starts the diagram again.
  window.addTDFLine("NT");
  EXPECT_EQ(window.view()->arrowCount(), 0);
}

TEST_F(Tracer, MissingConfigurationDisablesTheViewerAndTheStudioGoesOn) {
  EXPECT_FALSE(QDTracer::loadConfiguration(tmp.filePath(QStringLiteral("tracer.tcf"))));
  EXPECT_TRUE(QDTracer::isDisabled());
  EXPECT_TRUE(studio()->console.toPlainText().contains(QStringLiteral("Cannot open configuration file (\"tracer.tcf\").")));
  {
    QDTracer window(0, {kTsf}, {kTdf});
    EXPECT_TRUE(window.staticLoadFailed());
    EXPECT_EQ(window.view()->arrowCount(), 0);
    EXPECT_FALSE(window.findNext(QStringLiteral("heat")));
  }
  ASSERT_TRUE(QDTracer::loadConfiguration(QStringLiteral(TRACER_STAGE "/lib/tracer.tcf")));
  QDTracer window(0, {kTsf}, {kTdf});
  EXPECT_EQ(window.view()->arrowCount(), 96);
}

TEST_F(Tracer, ClosingOrReloadingDuringALoadWaitsForItsEnd) {
  // A trace long enough for the progress to step a few times.
  QList<QByteArray> big = lines(kTdf);
  const QList<QByteArray> calls = big.mid(6);
  for (int i = 0; i < 30; ++i) big += calls;
  const QString tdf = tmp.filePath(QStringLiteral("big.tdf"));
  write(tdf, big);
  auto* window = new QDTracer(0, {kTsf}, {});
  window->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<QDTracer> guard(window);
  int steps = 0;
  studio()->onProgress = [&] {
    ++steps;
    EXPECT_TRUE(window->isLoading());
    window->reload();  // ignored while the load runs
    window->close();   // waits for the load's end
  };
  QStringList dynamic{tdf}, statics{kTsf};
  window->setFiles(&statics, &dynamic, 0);
  studio()->onProgress = nullptr;
  EXPECT_GT(steps, 0);
  QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 3000);

  // A window deleted outright by a progress step leaves the load at once.
  auto* doomed = new QDTracer(0, {kTsf}, {});
  studio()->onProgress = [&] {
    delete doomed;
    doomed = nullptr;
    studio()->onProgress = nullptr;
  };
  doomed->setFiles(&statics, &dynamic, 0);
  EXPECT_EQ(doomed, nullptr);
}

TEST_F(Tracer, SearchSelectsTheNextMatchingObject) {
  QDTracer window(0, {kTsf}, {kTdf});
  ASSERT_TRUE(window.findNext(QStringLiteral("add_zone")));
  TDFObject* first = window.view()->selected();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(QDTView::labelOf(first), QStringLiteral("heat_add_zone"));
  ASSERT_TRUE(window.findNext(QStringLiteral("heat_*zone")));
  EXPECT_GT(window.view()->rowOf(window.view()->selected()), window.view()->rowOf(first));
  EXPECT_FALSE(window.findNext(QStringLiteral("no such function")));
  ASSERT_TRUE(window.findNext(QStringLiteral("heating.c")));
  EXPECT_NE(window.view()->selected()->asInstance(), nullptr);
}

// Reads a CSV file with a real CSV parser (Perl's Text::CSV when installed,
// else Python's csv module) and answers one line per row, cells joined by
// '|', carriage returns and line feeds inside cells shown as \r and \n.
QStringList parsedRows(const QString& file) {
  QProcess p;
  if (QProcess::execute(QStringLiteral("perl"), {QStringLiteral("-MText::CSV"), QStringLiteral("-e1")}) == 0) {
    p.start(QStringLiteral("perl"),
            {QStringLiteral("-MText::CSV"), QStringLiteral("-e"),
             QStringLiteral("my $c = Text::CSV->new({binary => 1}) or die; open my $f, '<', $ARGV[0] or die;"
                            "while (my $r = $c->getline($f)) { print join('|', map { s/\\r/\\\\r/gr =~ s/\\n/\\\\n/gr } @$r), \"\\n\" }"
                            "$c->eof or die $c->error_diag;"),
             file});
  } else {
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv,sys\nfor r in csv.reader(open(sys.argv[1], newline='')):\n"
                            "  print('|'.join(c.replace('\\r','\\\\r').replace('\\n','\\\\n') for c in r))"),
             file});
  }
  EXPECT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST_F(Tracer, CsvExportReadsBackWithFormulasNeutralisedAndLineBreaksKept) {
  // Function names a spreadsheet would take for formulas, a separator, quotes and a carriage return.
  const QString tsf = tmp.filePath(QStringLiteral("hostile.tsf"));
  QList<QByteArray> model = lines(kTsf);
  for (QByteArray& l : model) {
    l.replace("\"heat_init\"", "\"=HYPERLINK(1,2)\"");
    l.replace("\"heat_add_zone\"", "\"+add\"");
    l.replace("\"heat_record\"", "\"-rec\\\"q\\\"\"");
    l.replace("\"heat_average\"", "\"@avg\"");
    l.replace("\"heat_decide\"", "\"dec\rnext\"");
  }
  write(tsf, model);
  const QString tdf = tmp.filePath(QStringLiteral("hostile.tdf"));
  write(tdf, {"SF 1 2c357f52h 7e1a5519h", "NI 33 1", "CI 0", "ME 1 1", "MR 1", "ME 2 1", "MR 2", "ME 3 1", "ME 4 1",
              "MR 4", "MR 3", "ME 5 1", "MR 5"});
  QDTracer window(0, {tsf}, {tdf});
  ASSERT_FALSE(window.staticLoadFailed()) << studio()->console.toPlainText().toStdString();
  QDTGenerateCSV* csv = window.csvGenerator();
  csv->generateHeader = true;
  csv->fileName = tmp.filePath(QStringLiteral("out"));
  window.mnGenerateCSV();
  const QString out = tmp.filePath(QStringLiteral("out.txt"));
  ASSERT_TRUE(QFile::exists(out));
  const QStringList rows = parsedRows(out);
  ASSERT_EQ(rows.size(), 1 + 1 + 10);  // the header, the instance, ten calls and returns
  EXPECT_EQ(rows[0], QStringLiteral("Time|ObjectType|Thread|FromLifeLine|ToLifeLine|Text|Coverage|HeapSize|Miscellaneous"));
  EXPECT_EQ(rows[1].section(u'|', 1, 1), QStringLiteral("INS"));
  auto text = [&](int row) { return rows[row].section(u'|', 5, 5); };
  EXPECT_EQ(rows[2].section(u'|', 1, 5), QStringLiteral("MSG||World|heating.c|'=HYPERLINK(1;2)"));
  EXPECT_EQ(text(3), QStringLiteral("'=HYPERLINK(1;2)"));  // a return shows its call's name
  EXPECT_EQ(text(4), QStringLiteral("'+add"));
  EXPECT_EQ(text(6), QStringLiteral("'-rec\"q\""));
  EXPECT_EQ(text(7), QStringLiteral("'@avg"));
  EXPECT_EQ(text(10), QStringLiteral("dec\\rnext"));
  for (const QString& row : rows) EXPECT_EQ(row.count(u'|'), 8) << row.toStdString();
}

TEST(TracerCsv, CellsFileNamesAndZoomSteps) {
  const struct {
    const char* in;
    const char* out;
  } cells[] = {{"plain", "plain"}, {"=1+2", "'=1+2"}, {"+1", "'+1"}, {"-1", "'-1"}, {"@SUM(A1)", "'@SUM(A1)"},
               {"a\nb", "\"a\nb\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"=a\r\n", "\"'=a\r\n\""}, {"", ""},
               {"x=1", "x=1"}};
  for (const auto& c : cells)
    EXPECT_EQ(QDTGenerateCSV::safeCell(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
  EXPECT_EQ(QDTGenerateCSV::completedName(QStringLiteral("a")), QStringLiteral("a.txt"));
  EXPECT_EQ(QDTGenerateCSV::completedName(QStringLiteral("a.CSV")), QStringLiteral("a.CSV.txt"));
  EXPECT_EQ(QDTGenerateCSV::completedName(QStringLiteral("a.csv")), QStringLiteral("a.csv"));
  EXPECT_EQ(QDTZoom::next(3, true), 4);
  EXPECT_EQ(QDTZoom::next(6, true), 6);
  // The user zooms (80%, 30%, 20% by default) are steps too.
  EXPECT_EQ(QDTZoom::next(2, true), 7);
  EXPECT_EQ(QDTZoom::next(0, false), 9);
  EXPECT_EQ(QDTZoom::next(9, false), 9);
}

}  // namespace

namespace {

TEST_F(Tracer, StepByStepStopsAtEachDrawnObject) {
  QDTracer window(1, {kTsf}, {kTdf});
  EXPECT_EQ(window.view()->arrowCount(), 0);
  window.mnStepOver();
  EXPECT_EQ(window.view()->arrowCount(), 1);
  ASSERT_NE(window.view()->selected(), nullptr);
  EXPECT_EQ(QDTView::labelOf(window.view()->selected()), QStringLiteral("heat_init"));
  window.mnStepOver();
  EXPECT_EQ(window.view()->arrowCount(), 2);
  ASSERT_NE(window.view()->selected()->asReturn(), nullptr);
  window.mnContinue();
  EXPECT_EQ(window.view()->arrowCount(), 96);
  window.mnStepOver();  // "No more traces."
  EXPECT_EQ(window.view()->arrowCount(), 96);
  window.mnRestart();
  EXPECT_EQ(window.view()->arrowCount(), 0);
  window.mnStepOver();
  EXPECT_EQ(window.view()->arrowCount(), 1);
  // The menu follows the mode.
  window.activated();
  auto* menu = window.findChild<QMenu*>(QStringLiteral("tracer-menu"));
  ASSERT_NE(menu, nullptr);
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("Step")) EXPECT_TRUE(a->isEnabled());
  window.mnModeNormal();
  EXPECT_EQ(window.view()->arrowCount(), 96);
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("Step")) EXPECT_FALSE(a->isEnabled());
  window.desactivated();
}

}  // namespace

namespace {

TEST(TracerCsv, SettingsFileChoosesColumnsAndKinds) {
  QTemporaryDir tmp;
  const QString conf = tmp.filePath(QStringLiteral("tracer-csv.conf"));
  write(conf, {"csv {", "  generate_header = true;", "  columns = ( TEXT, NO_SUCH_COLUMN, TIME_STAMP );",
               "  filter = ( INSTANCE, MESSAGE_RETURN );", "}"});
  QDTGenerateCSV csv;
  ASSERT_EQ(csv.readSettings(conf), QDTGenerateCSV::SettingsRead);
  EXPECT_TRUE(csv.generateHeader);
  EXPECT_EQ(csv.order[0], QDTGenerateCSV::Text);
  EXPECT_EQ(csv.order[1], QDTGenerateCSV::TimeStamp);
  for (int c = 0; c < QDTGenerateCSV::columnCount; ++c)
    EXPECT_EQ(csv.enabled[c], c == QDTGenerateCSV::Text || c == QDTGenerateCSV::TimeStamp) << c;
  EXPECT_TRUE(csv.excluded[TDFObject::Instance]);
  EXPECT_TRUE(csv.excluded[TDFObject::Return]);
  EXPECT_FALSE(csv.excluded[TDFObject::Message]);
  EXPECT_TRUE(csv.excluded[TDFObject::DefinitionBlock]);

  QDTGenerateCSV other;
  EXPECT_EQ(other.readSettings(tmp.filePath(QStringLiteral("none.conf"))), QDTGenerateCSV::SettingsMissing);
  write(conf, {"csv { generate_header = true; columns = \"TEXT\"; }"});
  EXPECT_EQ(other.readSettings(conf), QDTGenerateCSV::SettingsMalformed);
  EXPECT_TRUE(other.generateHeader);  // taken before the bad entry
  EXPECT_TRUE(other.enabled[QDTGenerateCSV::Misc]);
}

}  // namespace

namespace {

TEST_F(Tracer, ThreadAndMemoryBarsOfATraceWithThem) {
  const QString tdf = tmp.filePath(QStringLiteral("threads.tdf"));
  write(tdf, {"SF 1 2c357f52h 7e1a5519h", "NI 33 1", "TI 1 1 0 \"main\"", "CI 0", "HS 100", "ME 1 1",
              "TI 2 1 0 \"worker\"", "HS 400", "ME 2 1", "MR 2", "TI 1 1 0 \"main\"", "HS 50", "MR 1"});
  QDTracer window(0, {kTsf}, {tdf});
  TDF* db = window.database();
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->threads().count(), 2);
  EXPECT_TRUE(db->hasHeapSize());
  EXPECT_GT(window.view()->barsWidth(), 0);
  EXPECT_EQ(window.view()->arrowCount(), 4);
  QDTracer plain(0, {kTsf}, {kTdf});
  EXPECT_EQ(plain.view()->barsWidth(), 0);
  // The CSV export names the threads and the heap in use.
  QDTGenerateCSV csv;
  ASSERT_TRUE(csv.writeFile(tmp.filePath(QStringLiteral("t.csv")), db, window.view()));
  const QStringList rows = parsedRows(tmp.filePath(QStringLiteral("t.csv")));
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[2].section(u'|', 1, 2), QStringLiteral("MSG|worker"));
  EXPECT_EQ(rows[2].section(u'|', 7, 7), QStringLiteral("400/400"));
  EXPECT_EQ(rows[4].section(u'|', 1, 2), QStringLiteral("RET|main"));
}

}  // namespace

namespace {

TEST_F(Tracer, PrintsTheWholeDiagramOnPages) {
  QDTracer window(0, {kTsf}, {kTdf});
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(tmp.filePath(QStringLiteral("trace.pdf")));
  const int pages = window.printTo(printer);
  // 96 rows of 26 points do not fit one page.
  EXPECT_GE(pages, 2);
  // The document pdfinfo reads holds as many pages.
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {tmp.filePath(QStringLiteral("trace.pdf"))});
  ASSERT_TRUE(info.waitForFinished(20000));
  ASSERT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
  const QRegularExpression line(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption);
  EXPECT_EQ(line.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toInt(), pages);
}

}  // namespace
