// The memory-profiling viewer on real results of the host port: the plug-in
// found by the plug-in manager, its file classification, the window's tests
// tree and report, paging, masks and menus, reload on change, reset, find,
// print, HTML export, defect reports, preferences; and the snapshot link
// driven by a fake Java agent over TCP.
#include "fake_studio.h"
#include "qdsvi.h"

#include "plugins/qdstplugininterfaces.h"
#include "plugins/qdstpluginmanager.h"
#include "plugins/qdstwindowplugins.h"
#include "repdoc/dexporthtml.h"
#include "repdoc/ditem.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/ravelin.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kData = QStringLiteral(SVI_DATA);

FakeStudio& studio() {
  static FakeStudio* s = [] {
    auto* fake = new FakeStudio;
    fake->main = new QMainWindow;
    QDSVIShared::instance().interactive = false;
    EXPECT_TRUE(QDSVI::initialize(nullptr, fake));
    return fake;
  }();
  return *s;
}

struct Fixtures : Files {
  Fixtures() : Files(kData) {}
};

std::unique_ptr<QDSVI> open(const QStringList& stat, const QStringList& dyn) {
  studio();
  return std::make_unique<QDSVI>(nullptr, "svi", Qt::WindowFlags(), stat, dyn);
}

// Hexadecimal, least significant digit first, as result files write numbers.
QByteArray lsb(uint64_t v) {
  QByteArray t = QByteArray::number(qulonglong(v), 16);
  std::reverse(t.begin(), t.end());
  return t;
}

// One test of `events` distinct FFM events and one leak, at the end.
void writePaged(const QString& file, int events) {
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("PU \nPT \"paged\" \"2026-12-17 20:08:12\"\n");
  for (int i = 0; i < events; ++i)
    out.write("PE FFM " + lsb(0x1000 + 16 * uint64_t(i)) + "\nPF 0423f216 3031e3e1 2 3\n");
  out.write("PE MLK\nPB 8\nPF 0423f216 3031e3e1 1 1\nPS 9 3 7\nPX 0\n");
}

QList<QDSVITreeItem*> itemsOfKind(QDSVITestTree* tree, int kind) {
  QList<QDSVITreeItem*> out;
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->type() == kind) out.append(static_cast<QDSVITreeItem*>(*it));
  return out;
}

QStringList actionTexts(QMenu* menu) {
  QStringList out;
  if (menu)
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) out.append(a->text() + (a->isCheckable() && a->isChecked() ? QStringLiteral(" [x]") : QString()));
  return out;
}

bool waitFor(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

}  // namespace

TEST(SviPlugin, IsFoundAndClassifiesFilesAsItsTableSays) {
  QDStPluginManager viewers(QDStInterfaceId::viewer, {QStringLiteral(SVI_PLUGINS)});
  QUnknownInterface* iface = nullptr;
  viewers.queryInterface(QStringLiteral("Svi"), &iface);
  ASSERT_NE(iface, nullptr) << viewers.errors().join(u'\n').toStdString();
  QUnknownInterface* ops = nullptr;
  ASSERT_EQ(iface->queryInterface(QDStInterfaceId::studioPlugin, &ops), 0);
  static_cast<QDStStudioPluginInterface*>(ops)->initialize(&studio(), nullptr);
  QUnknownInterface* viewerIface = nullptr;
  ASSERT_EQ(iface->queryInterface(QDStInterfaceId::viewer, &viewerIface), 0);
  auto* viewer = static_cast<QDStViewerPlugin*>(viewerIface);
  EXPECT_EQ(viewer->accept(), (QStringList{"*.tmf;*.txf", "*.tsf;*.tmf", "*.tsf;*.tmf;*.txf"}));
  EXPECT_EQ(viewer->filters(), QStringList{"Memory Profiling (*.tsf;*.tmf;*.txf)"});

  // Java windows split into files of their own: the run happens in a scratch directory.
  QTemporaryDir scratch;
  const QString here = QDir::currentPath();
  QDir::setCurrent(scratch.path());
  const struct {
    QStringList files;
    bool live;
    QStringList stat, dyn;
  } cases[] = {
      {{}, false, {}, {}},
      {{"a.TSF", "b.Txf", "c.tmf", "d.tmf.bak"}, false, {"a.TSF", "b.Txf"}, {"c.tmf"}},
      {{"run.jpt", "c.tmf"}, true, {"dvl_db.tsf"}, {"dvl_db.tmf"}},
      {{"run.jpt", "x.jpt", "s.txf", "c.tmf", "cp.jar"}, true, {"s.txf"}, {"c.tmf"}},
  };
  for (const auto& c : cases) {
    // The plug-in's window (its own copy of the window class) ...
    QStringList files = c.files;
    std::unique_ptr<QDStViewerWindow> window(viewer->create(files, nullptr, "svi"));
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->metaObject()->className(), "QDSVI");
    EXPECT_EQ(window->files(), c.stat);
    EXPECT_EQ(viewer->openedWindow(QStringLiteral("c.tmf")), nullptr);
    // ... and the same classification on the library's.
    std::unique_ptr<QDSVI> svi(sviCreate(c.files, nullptr, "svi"));
    ASSERT_NE(svi, nullptr);
    EXPECT_EQ(svi->isLive(), c.live) << c.files.join(u' ').toStdString();
    EXPECT_EQ(svi->staticFiles(), c.stat);
    EXPECT_EQ(svi->resultFiles(), c.dyn);
  }
  QDir::setCurrent(here);
  viewerIface->release();
  ops->release();
  iface->release();
}

TEST(SviWindow, ShowsTheHostPortsResultsAsTestsEventsAndLeaks) {
  Fixtures f;
  studio().console.clear();
  auto w = open({f.copy("faults.tsf")}, {f.copy("faults.tmf")});
  EXPECT_EQ(w->units().size(), 6u);
  EXPECT_EQ(itemsOfKind(w->testTree(), SviTestItem).size(), 6);
  QStringList events;
  for (QDSVITreeItem* i : itemsOfKind(w->testTree(), SviEventItem)) events.append(i->text(0));
  EXPECT_EQ(events, (QStringList{"FFM", "ABWL", "MLK 48 bytes", "FIU", "SIG", "FIM"}));
  const QStringList t = texts(w->browser()->document());
  const QString all = t.join(u'\n');
  EXPECT_TRUE(all.contains(QStringLiteral(" FFM (Freeing Freed Memory)"))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("    An attempt to free the already released memory block at address 0x")));
  EXPECT_TRUE(all.contains(QStringLiteral("double_free [/work/main/ports/linux-gcc/tests/profiling/faults.c] line 24")) ||
              all.contains(QStringLiteral("double_free [")));
  EXPECT_TRUE(all.contains(QStringLiteral(" File descriptor #5 still open")));
  EXPECT_TRUE(all.contains(QStringLiteral(" 48 Leaked bytes in one block")));
  // Frames whose source exists link to "file line N".
  bool sourceLink = false;
  for (const QString& l : links(w->browser()->document()))
    if (l.endsWith(QStringLiteral("faults.c line 24"))) sourceLink = true;
  EXPECT_TRUE(sourceLink);
  EXPECT_TRUE(studio().console.toPlainText().isEmpty()) << studio().console.toPlainText().toStdString();
}

TEST(SviWindow, PagesATestOfManyEventsAndScrollsToItsLeaks) {
  Fixtures f;
  writePaged(f.path("paged.tmf"), 1200);
  auto w = open({f.copy("faults.tsf")}, {f.path("paged.tmf")});
  w->resize(800, 600);
  w->show();
  ASSERT_EQ(w->units().size(), 1u);
  TMFTest* test = w->units()[0]->tests()[0].get();
  EXPECT_EQ(test->eventsHandedOver(), 1201u);
  EXPECT_EQ(itemsOfKind(w->testTree(), SviEventItem).size(), 500);
  EXPECT_EQ(itemsOfKind(w->testTree(), SviLeakItem).size(), 0);
  ASSERT_EQ(itemsOfKind(w->testTree(), SviPageItem).size(), 1);
  const QString h = QString::number(sviHandle(test), 16);
  QStringList pageLinks = links(w->browser()->document()).filter(QStringLiteral("page:"));
  EXPECT_EQ(pageLinks, (QStringList{"page:0x" + h + ":1", "page:0x" + h + ":2"}));
  EXPECT_TRUE(texts(w->browser()->document()).join(u'|').contains(QStringLiteral("You are reading page 1/3")));

  // The browser hands the page link over; the last page holds the rest and the leak.
  emit w->browser()->pageLinkClicked(QStringLiteral("0x") + h + QStringLiteral(":2"));
  EXPECT_EQ(test->pageShown(), 2u);
  EXPECT_EQ(itemsOfKind(w->testTree(), SviEventItem).size(), 201);
  const auto leaks = itemsOfKind(w->testTree(), SviLeakItem);
  ASSERT_EQ(leaks.size(), 1);
  EXPECT_EQ(w->testTree()->topLevelItem(0)->child(0)->child(0)->type(), int(SviPageItem));
  QApplication::processEvents();
  w->browser()->setContentsPos(0, 0);
  w->testTree()->setCurrentItem(leaks[0]);
  QApplication::processEvents();
  EXPECT_GT(w->browser()->contentsY(), 0);

  // A malformed or unknown page link changes nothing.
  w->loadPage(QStringLiteral("0xzz:1"));
  w->loadPage(QStringLiteral("0x") + h + QStringLiteral(":9"));
  EXPECT_EQ(test->pageShown(), 2u);
}

TEST(SviWindow, MenuChecksFollowTheMasksAndShowAllShowsCoreDumps) {
  Fixtures f;
  auto w = open({f.copy("faults.tsf")}, {f.copy("faults.tmf")});
  w->activated();
  ASSERT_NE(w->errorsMenu(), nullptr);
  QStringList checks = actionTexts(w->errorsMenu());
  EXPECT_EQ(checks.filter(QStringLiteral("[x]")).size(), 11);
  EXPECT_FALSE(checks.last().endsWith(QStringLiteral("[x]"))) << checks.last().toStdString();
  EXPECT_TRUE(actionTexts(w->menu()).contains(QStringLiteral("Reload")));
  EXPECT_TRUE(actionTexts(w->menu()).contains(QStringLiteral("Reset")));

  w->switchEvent(0);
  EXPECT_EQ(w->eventMask(), 2046);
  EXPECT_FALSE(actionTexts(w->errorsMenu())[0].endsWith(QStringLiteral("[x]")));
  EXPECT_EQ(itemsOfKind(w->testTree(), SviEventItem).size(), 5);
  EXPECT_FALSE(texts(w->browser()->document()).join(u'|').contains(QStringLiteral("FFM (Freeing Freed Memory)")));
  w->switchEvent(5);
  w->switchEvent(5);
  EXPECT_TRUE(actionTexts(w->errorsMenu())[5].endsWith(QStringLiteral("[x]")));

  w->turnOnAllEvents();
  EXPECT_EQ(w->eventMask(), 0x17FF);
  EXPECT_EQ(actionTexts(w->errorsMenu()).filter(QStringLiteral("[x]")).size(), 12);
  EXPECT_EQ(itemsOfKind(w->testTree(), SviEventItem).size(), 6);
  w->desactivated();
}

TEST(SviWindow, ReloadsWhenAResultGrowsAtOnceWhenActiveElseOnActivation) {
  Fixtures f;
  const QString tmf = f.copy("faults.tmf");
  auto w = open({f.copy("faults.tsf")}, {tmf});
  const QByteArray unit = "PU \nPT \"late\" \"2026-12-17 21:00:00\"\nPE FIU\nPO 7 1\nPX 0\n";
  auto append = [&] {
    QFile out(tmf);
    ASSERT_TRUE(out.open(QIODevice::Append));
    out.write(unit);
  };
  w->activated();
  append();
  EXPECT_TRUE(waitFor([&] { return w->units().size() == 7u; }));
  w->desactivated();
  append();
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 1600) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(w->units().size(), 7u);
  w->activated();
  EXPECT_EQ(w->units().size(), 8u);
}

TEST(SviWindow, ResetDeletesOnlyTheResults) {
  Fixtures f;
  const QString tsf = f.copy("faults.tsf"), tmf = f.copy("faults.tmf");
  auto w = open({tsf}, {tmf});
  studio().console.clear();
  QDSVIShared::instance().answer = [](const QString&) { return false; };
  w->reset();
  EXPECT_TRUE(QFile::exists(tmf));
  QDSVIShared::instance().answer = [](const QString&) { return true; };
  w->reset();
  QDSVIShared::instance().answer = nullptr;
  EXPECT_FALSE(QFile::exists(tmf));
  EXPECT_TRUE(QFile::exists(tsf));
  EXPECT_TRUE(w->units().empty());
  // The results it deleted itself are not reported as unreadable.
  EXPECT_FALSE(studio().console.toPlainText().contains(QStringLiteral("can't open")));
}

TEST(SviWindow, ReportsUnreadableFilesAndReadsVeryLongLinesWhole) {
  Fixtures f;
  studio().console.clear();
  // A test name of 5000 characters: one line, one test.
  const QByteArray name(5000, 'n');
  QFile out(f.path("long.tmf"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("PU \nPT \"" + name + "\" \"2026-12-17\"\nPE FIU\nPO 5 1\nPX 0\n");
  out.close();
  auto w = open({f.path("missing.tsf")}, {f.path("long.tmf"), f.path("missing.tmf")});
  ASSERT_EQ(w->units().size(), 1u);
  ASSERT_EQ(w->units()[0]->tests().size(), 1u);
  EXPECT_TRUE(w->units()[0]->tests()[0]->name().startsWith(QString::fromLatin1(name)));
  const QString console = studio().console.toPlainText();
  EXPECT_TRUE(console.contains(QStringLiteral("Error: file \"") + f.path("missing.tsf"))) << console.toStdString();
  EXPECT_TRUE(console.contains(QStringLiteral("Error: can't open tmf file \"") + f.path("missing.tmf")));
}

TEST(SviWindow, ShowsJavaSnapshotsAsSortableTables) {
  Fixtures f;
  auto w = open({f.copy("java.tsf")}, {f.copy("java.tmf")});
  const auto snaps = itemsOfKind(w->testTree(), SviSnapshotItem);
  ASSERT_EQ(snaps.size(), 2);
  QStringList t = texts(w->browser()->document());
  EXPECT_TRUE(t.contains(QStringLiteral("Method")));
  EXPECT_FALSE(t.contains(QStringLiteral("Referenced Object Class")));
  QStringList sorts = links(w->browser()->document()).filter(QStringLiteral("sort:"));
  EXPECT_TRUE(sorts.contains(QStringLiteral("sort:0:0")));
  EXPECT_TRUE(sorts.contains(QStringLiteral("sort:0:2")));
  DLink allocated(QStringLiteral("sort:0:2"));
  w->browser()->activated(&allocated);
  EXPECT_EQ(w->browser()->sortKey(), 2);
  EXPECT_FALSE(w->browser()->sortAscending());
  DLink again(QStringLiteral("sort:0:2"));
  w->browser()->activated(&again);
  EXPECT_TRUE(w->browser()->sortAscending());
  DLink bad(QStringLiteral("sort:2:3"));
  w->browser()->activated(&bad);
  EXPECT_EQ(w->browser()->sortKey(), 2);
  // Objects and the differences with the previous snapshot.
  w->switchJavaEvent(1);
  w->switchJavaEvent(8);
  t = texts(w->browser()->document());
  EXPECT_TRUE(t.contains(QStringLiteral("Referenced Object Class")));
  EXPECT_TRUE(t.contains(QStringLiteral("boolean[]")));
  EXPECT_TRUE(t.contains(QStringLiteral("Referenced Objects Diff AUTO")));
  // A snapshot chosen as reference adds the USER columns to the one selected after it.
  const auto shown = itemsOfKind(w->testTree(), SviSnapshotItem);
  ASSERT_EQ(shown.size(), 2);
  w->testTree()->setCurrentItem(shown[0]);
  w->testTree()->setCurrentItem(shown[1]);
  w->diffSnap(shown[0]);
  EXPECT_EQ(w->browser()->userReference, shown[0]->snapshot);
  EXPECT_TRUE(texts(w->browser()->document()).contains(QStringLiteral("Referenced Objects Diff USER")));
  // Other links go to the studio.
  studio().links.clear();
  DLink source(QStringLiteral("/src/a.c line 30"));
  w->browser()->activated(&source);
  EXPECT_EQ(studio().links, QStringList{QStringLiteral("1 /src/a.c line 30")});
}

TEST(SviWindow, FindsPrintsAndExportsWellFormedEscapedHtml) {
  Fixtures f;
  QFile out(f.path("hostile.tmf"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("PU \"<b>&amp;\"\nPT \"<script>x&y</script>\" \"2026-12-17\"\nPE FIU\nPO 5 1\nPX 0\n");
  out.close();
  auto w = open({f.copy("faults.tsf")}, {f.copy("faults.tmf"), f.path("hostile.tmf")});
  w->resize(800, 600);
  w->show();
  QApplication::processEvents();
  w->find(QStringLiteral("descriptor #[0-9]"));
  EXPECT_EQ(w->browser()->selectedText().simplified(), QStringLiteral("descriptor #5"))
      << studio().console.toPlainText().toStdString();

  const QString pdf = printedText(w->browser(), f.path("svi.pdf"));
  EXPECT_TRUE(pdf.contains(QStringLiteral("File descriptor #5 still open"))) << pdf.toStdString();
  EXPECT_TRUE(pdf.contains(QStringLiteral("<script>x&y</script>")));

  expectCleanHtml(w.get(), {QStringLiteral("<script>"), QStringLiteral("<b>&")});
}

TEST(SviWindow, SubmitsADefectReportOfAnEvent) {
  Fixtures f;
  auto* recorder = new RavelinRecorder;
  RavelinInterface tracker({}, {}, {}, {}, {}, {}, std::unique_ptr<RavelinBackend>(recorder));
  ASSERT_EQ(tracker.establishConnection(), 0);
  studio().tracker = &tracker;
  auto w = open({f.copy("faults.tsf")}, {f.copy("faults.tmf")});
  w->setNode(nodeData{1, QStringLiteral("Suite.Faults")});
  w->testTree()->setCurrentItem(itemsOfKind(w->testTree(), SviEventItem).value(0));
  studio().console.clear();
  w->submitRavelin();
  const QString calls = recorder->calls.join(u'\n');
  EXPECT_TRUE(calls.contains(QStringLiteral("KolvaneSuite.Faults : FFM"))) << calls.toStdString();
  EXPECT_TRUE(calls.contains(QStringLiteral("faults.tmf"))) << calls.toStdString();
  EXPECT_FALSE(studio().console.toPlainText().contains(QStringLiteral("Stopped")));
  studio().tracker = nullptr;
}

TEST(SviPreferences, RoundTripAndDefaultsThenCancelKeepWhatWasStored) {
  QDSVIPref* pref = (studio(), QDSVIShared::instance().pref.get());
  ASSERT_NE(pref, nullptr);
  EXPECT_EQ(pref->styles().size(), 17);
  pref->setBackground(Qt::black);
  pref->setAutoRaise(false);
  pref->style("sty_warn")->setForeColor(DColor::getColor(1, 2, 3));
  std::unique_ptr<QDRes> saved(pref->toResources("ignored"));
  ASSERT_TRUE(saved->isTag("svi_viewer"));
  const QByteArray text = QDRes::toText(saved.get());
  std::unique_ptr<QDRes> read(QDRes::readText(text, QStringLiteral("prefs")));
  ASSERT_NE(read, nullptr);
  pref->setBackground(Qt::white);
  pref->setAutoRaise(true);
  pref->style("sty_warn")->setForeColor(nullptr);
  pref->fromResources(read.get());
  EXPECT_EQ(pref->background(), QColor(Qt::black));
  EXPECT_FALSE(pref->autoRaise());
  ASSERT_NE(pref->style("sty_warn")->foreColor(), nullptr);
  EXPECT_EQ(pref->style("sty_warn")->foreColor()->red(), 1);

  // Defaults shows the default values on the pages; Cancel keeps the stored ones.
  QWidget host;
  for (PreferenceItem* page : {pref->pages(), static_cast<PreferenceItem*>(pref->stylesPage())}) {
    page->createWidget(&host);
    page->updateContents();
    page->defaults();
    page->cancel();
  }
  EXPECT_EQ(pref->background(), QColor(Qt::black));
  EXPECT_EQ(pref->style("sty_warn")->foreColor()->red(), 1);
  // Apply stores what the pages show.
  pref->pages()->defaults();
  pref->pages()->apply();
  EXPECT_NE(pref->background(), QColor(Qt::black));
  pref->stylesPage()->defaults();
  pref->stylesPage()->apply();
  EXPECT_EQ(pref->style("sty_warn")->foreColor(), nullptr);
}

TEST(SviInitialisation, AnUnreadableTraceConfigurationGivesNoWindowAndKeepsRunning) {
  if (QDSVIShared::instance().initialized) GTEST_SKIP() << "the viewer is set up already in this process";
  QTemporaryDir empty;
  FakeStudio fake;
  fake.install = empty.path();
  QDSVIShared::instance().interactive = false;
  EXPECT_FALSE(QDSVI::initialize(nullptr, &fake));
  EXPECT_EQ(sviCreate({QStringLiteral("a.tmf")}, nullptr, "svi"), nullptr);
}

// ---------------------------------------------------------------- snapshot link

namespace {

// The fake agent: a Perl TCP client driven line by line.
class Agent {
public:
  explicit Agent(quint16 port) {
    m_process.start(QStringLiteral("perl"), {QStringLiteral(SVI_TESTS "/fake_agent.pl"), QString::number(port)});
    m_ok = m_process.waitForStarted(5000) && answer() == "connected";
  }
  ~Agent() {
    m_process.closeWriteChannel();
    m_process.waitForFinished(5000);
  }
  bool connected() const { return m_ok; }
  QByteArray command(const QByteArray& line) {
    m_process.write(line + '\n');
    return answer();
  }

private:
  QByteArray answer() {
    QElapsedTimer t;
    t.start();
    while (!m_process.canReadLine() && t.elapsed() < 10000) {
      m_process.waitForReadyRead(20);
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return m_process.readLine().trimmed();
  }
  QProcess m_process;
  bool m_ok = false;
};

}  // namespace

TEST(SviSnapshotLink, ListensOnLoopbackOnly) {
  QDSTJavaPServer server(0, nullptr);
  ASSERT_TRUE(server.isListening());
  EXPECT_EQ(server.serverAddress(), QHostAddress(QHostAddress::LocalHost));
}

TEST(SviSnapshotLink, FollowsMarkersSplitAcrossReadsAndSendsExactlyTheRequests) {
  QDStOutputWidget console;
  // Each row: what the agent sends, one write at a time; then whether the
  // collector runs, and what a dump request then puts on the wire.
  const struct {
    QList<QByteArray> writes;
    bool running;
    QByteArray onDump;
  } cases[] = {
      {{"G", "CS"}, true, ""},
      {{"GC", "S"}, true, ""},
      {{"GCS", "xxG", "CE"}, false, "DUMP......"},
      {{"GCE GC", "S"}, true, ""},
      {{"GCS GCE"}, false, "DUMP......"},
      {{"GCE GCS"}, true, ""},
  };
  for (const auto& c : cases) {
    QDSTJavaPServer server(0, &console);
    Agent agent(server.serverPort());
    ASSERT_TRUE(agent.connected());
    ASSERT_TRUE(waitFor([&] { return server.isConnected(); }));
    qint64 sent = 0;
    for (const QByteArray& w : c.writes) {
      ASSERT_EQ(agent.command("send " + w), "ok");
      sent += w.size();
      ASSERT_TRUE(waitFor([&] { return server.bytesReceived() == sent; }));
    }
    EXPECT_EQ(server.collectorRunning(), c.running) << c.writes.join('|').constData();
    console.clear();
    server.dump();
    EXPECT_EQ(agent.command("idle 300"), QByteArray("got " + c.onDump).trimmed()) << c.writes.join('|').constData();
    if (c.running) {
      EXPECT_TRUE(console.toPlainText().contains(QStringLiteral("Garbage Collector is running, cannot dump")));
    }
  }
}

TEST(SviSnapshotLink, EndsTheSessionOnASplitEndAndTheWindowMenuFollows) {
  Fixtures f;
  studio();
  QMainWindow main;
  auto w = std::make_unique<QDSVI>(nullptr, "svi", Qt::WindowFlags(), 0, QStringList(), QString(), QString(),
                                   QString(), true);
  w->setChannel(0);
  QDSTJavaPServer::setListenAddress(QHostAddress(QHostAddress::LocalHost));
  // A port of our choice: the first free one from the system.
  quint16 port = 0;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    port = probe.serverPort();
  }
  w->setChannel(port);
  ASSERT_NE(w->snapshotLink()->server(), nullptr);
  w->activated();
  EXPECT_TRUE(actionTexts(w->menu()).contains(QStringLiteral("Reload")));
  {
    Agent agent(port);
    ASSERT_TRUE(agent.connected());
    ASSERT_TRUE(waitFor([&] { return w->snapshotLink()->isConnected(); }));
    EXPECT_TRUE(actionTexts(w->menu()).contains(QStringLiteral("Dump a Snapshot")));
    EXPECT_FALSE(actionTexts(w->menu()).contains(QStringLiteral("Reset")));
    w->dumpRequired();
    EXPECT_EQ(agent.command("read 10"), "got DUMP......");
    ASSERT_EQ(agent.command("send xxE"), "ok");
    ASSERT_EQ(agent.command("send ND"), "ok");
    EXPECT_EQ(agent.command("read 10"), "got END.......");
    EXPECT_TRUE(waitFor([&] { return actionTexts(w->menu()).contains(QStringLiteral("Reload")); }));
    EXPECT_FALSE(w->snapshotLink()->isConnected());
  }
  // A second agent takes over from a first one; the first one closing leaves the second connected.
  {
    Agent first(port);
    ASSERT_TRUE(waitFor([&] { return w->snapshotLink()->isConnected(); }));
    Agent second(port);
    ASSERT_TRUE(second.connected());
    const qint64 before = w->snapshotLink()->server()->bytesReceived();
    ASSERT_EQ(second.command("send x"), "ok");
    ASSERT_TRUE(waitFor([&] { return w->snapshotLink()->server()->bytesReceived() == before + 1; }));
    ASSERT_EQ(first.command("send GCS"), "ok");
    ASSERT_TRUE(waitFor([&] { return w->snapshotLink()->server()->bytesReceived() == before + 4; }));
    EXPECT_FALSE(w->snapshotLink()->server()->collectorRunning());
    ASSERT_EQ(first.command("close"), "ok");
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(w->snapshotLink()->isConnected());
    w->dumpRequired();
    EXPECT_EQ(second.command("read 10"), "got DUMP......");
    // The agent that drops: the menu offers Reload again.
    ASSERT_EQ(second.command("close"), "ok");
    EXPECT_TRUE(waitFor([&] { return !w->snapshotLink()->isConnected(); }));
    EXPECT_TRUE(waitFor([&] { return actionTexts(w->menu()).contains(QStringLiteral("Reload")); }));
  }
  studio().console.clear();
  w->dumpRequired();
  EXPECT_TRUE(studio().console.toPlainText().contains(QStringLiteral("no socket connected")));
  w->setChannel(0);
  studio().console.clear();
  w->dumpRequired();
  EXPECT_TRUE(studio().console.toPlainText().contains(QStringLiteral("No server connected")));
  w->desactivated();
}

TEST(SviWindow, StopsLoadingWhenCancelledAndSaysSo) {
  Fixtures f;
  FakeStudio& s = studio();
  // The start, the static file, then fifteen lines of results.
  s.cancelAfter = 2 + 15;
  auto w = open({f.copy("faults.tsf")}, {f.copy("faults.tmf")});
  s.cancelAfter = -1;
  EXPECT_EQ(s.progressLabels.last(), QStringLiteral("Loading Memory Profile:"));
  ASSERT_FALSE(w->units().empty());
  EXPECT_LT(w->units().size(), 6u);
  ASSERT_FALSE(w->units().back()->tests().empty());
  EXPECT_TRUE(w->units().back()->tests().back()->loadingCancelled());
  EXPECT_TRUE(texts(w->browser()->document())
                  .contains(QStringLiteral(" Loading has been cancelled, here is incomplete information. You may reload it.\n")));
}

TEST(SviSnapshotLink, TheJavaSessionsEndAndNewSnapshotsAreOfferedForReload) {
  studio();
  QDSVI w(nullptr, "svi", Qt::WindowFlags(), 0, QStringList(), QString(), QString(), QString(), true);
  EXPECT_TRUE(w.isLive());
  w.setChannel(0);
  w.activated();
  QStringList asked;
  QDSVIShared::instance().answer = [&](const QString& q) {
    asked.append(q);
    return true;
  };
  w.could_reload_snapshot();
  QDSVIShared::instance().answer = nullptr;
  EXPECT_EQ(asked, QStringList{QStringLiteral("Do you want to reload?")});
  w.split_end_session();
  EXPECT_EQ(w.snapshotLink(), nullptr);
  EXPECT_TRUE(actionTexts(w.menu()).contains(QStringLiteral("Reload")));
  // Viewer mode 0 ends the live viewing.
  w.setMode(0);
  EXPECT_FALSE(w.isLive());
  w.desactivated();
}
