// The viewer-service library over the two test viewers Alpha ("*.tsf;*.tdf"
// or "*.tdf") and Beta ("*.fdc;*.tio"): result codes, the studio interface
// the plug-ins get, preferences, the factory's choice, raw dumps and links.
// The server is one per process, so the tests run in the order written.
#include "lumecenter.h"
#include "lumeserver.h"

#include "plugins/qdstplugincomponent.h"
#include "plugins/qdstplugininterfaces.h"
#include "project/qdstpreference.h"
#include "project/qdstudiowindow.h"
#include "toolkit/qdres.h"
#include "toolkit/qdsmallwidgets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace {

template <typename S>
std::unique_ptr<S> service(const char* name) {
  LumeService* s = nullptr;
  EXPECT_EQ(LumeServer::queryService(QString::fromLatin1(name), &s), LumeResult::Success) << name;
  return std::unique_ptr<S>(dynamic_cast<S*>(s));
}

// The plug-in object behind a feature's viewer interface.
QObject* pluginObject(const QString& feature) {
  QUnknownInterface* iface = nullptr;
  LumePluginCenter::instance()->queryInterface(feature, QDStInterfaceId::viewer, &iface);
  QObject* object = iface ? QDStPluginBase::pluginOf(iface) : nullptr;
  if (iface) iface->release();
  return object;
}

void writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// Every test may run alone in its process: the server is started once, over the test viewers.
void ensureServer() {
  if (LumeServer::_initialized) return;
  QCoreApplication::addLibraryPath(QStringLiteral(TEST_VIEWER_DIR));
  ASSERT_EQ(LumeServer::initialize(QStringLiteral("/opt/kolvane"), nullptr), LumeResult::Success);
}

class HostStudio : public NullStudio {
public:
  QString installDir() override { return QStringLiteral("/host/install"); }
  int port() override { return 1234; }
};

}  // namespace

TEST(LumeServer, AnswersEveryServiceQueryWithItsResultCode) {
  LumeService* s = reinterpret_cast<LumeService*>(1);
  EXPECT_EQ(LumeServer::queryService(QStringLiteral("LumeViewerInfoService"), &s), LumeResult::NotInitialized);
  EXPECT_EQ(s, nullptr);
  ensureServer();
  EXPECT_TRUE(LumeServer::_initialized);

  const struct {
    const char* name;
    unsigned long code;
  } table[] = {{"", LumeResult::InvalidArgument},
               {"LumeViewerFactoryService", 0},
               {"LumeViewerInfoService", 0},
               {"LumeViewerSettingsService", 0},
               {"LumePostEventService", 0},
               {"LumeServerConfService", 0},
               {"lumeviewerinfoservice", LumeResult::UnknownService},
               {"LumeServer", LumeResult::UnknownService}};
  for (const auto& row : table) {
    s = reinterpret_cast<LumeService*>(1);
    EXPECT_EQ(LumeServer::queryService(QString::fromLatin1(row.name), &s), row.code) << row.name;
    if (row.code == 0) {
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->getName(), QString::fromLatin1(row.name));
    } else {
      EXPECT_EQ(s, nullptr) << row.name;
    }
    delete s;
  }
  auto a = service<LumeViewerInfoService>("LumeViewerInfoService");
  auto b = service<LumeViewerInfoService>("LumeViewerInfoService");
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->getViewerList(), (QStringList{"Alpha", "Beta"}));

  auto post = service<LumePostEventService>("LumePostEventService");
  QObject plain;
  auto* widget = new QWidget;
  EXPECT_EQ(post->resize(nullptr, 10, 10), LumeResult::InvalidArgument);
  EXPECT_EQ(post->resize(&plain, 10, 10), LumeResult::InvalidArgument);
  EXPECT_EQ(post->resize(widget, 123, 45), LumeResult::Success);
  EXPECT_EQ(widget->size(), QSize(123, 45));
  EXPECT_EQ(post->close(nullptr), LumeResult::InvalidArgument);
  QPointer<QWidget> guard(widget);
  EXPECT_EQ(post->close(widget), LumeResult::Success);
  EXPECT_TRUE(guard.isNull());
}

TEST(LumeServer, StudioInterfaceAnswersItselfOrForwardsToTheHost) {
  ensureServer();
  StudioInterface* studio = LumePluginCenter::instance()->studioInterface();
  QUnknownInterface* answer = nullptr;
  EXPECT_EQ(studio->queryInterface(QDStInterfaceId::studio, &answer), 0);
  EXPECT_EQ(answer, studio);
  EXPECT_EQ(studio->queryInterface(QDStInterfaceId::unknown, &answer), 0);
  EXPECT_EQ(studio->queryInterface(QDStInterfaceId::viewer, &answer), long(LumeResult::NoInterface));
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(studio->release(), 1u);
  EXPECT_EQ(studio->queryPluginInterface("Alpha", QUuid("{12345678-1234-1234-1234-123456789abc}"), &answer),
            long(LumeResult::NoInterface));

  // Without a host: the stored install path, the port 10000, empty directories.
  EXPECT_EQ(studio->installDir(), QStringLiteral("/opt/kolvane"));
  auto conf = service<LumeServerConfService>("LumeServerConfService");
  EXPECT_EQ(conf->setInstallDir(QStringLiteral("/opt/other")), 0u);
  EXPECT_EQ(studio->installDir(), QStringLiteral("/opt/other"));
  EXPECT_EQ(studio->port(), 10000);
  EXPECT_EQ(studio->helpDir(), QString());
  EXPECT_EQ(studio->mainWindow(), nullptr);
  EXPECT_EQ(studio->messageConsole(), nullptr);
  EXPECT_EQ(studio->perlCommand(), QStringList{QString()});
  EXPECT_EQ(studio->csvSeparator(), QStringLiteral(";"));
  EXPECT_EQ(studio->csvEscapeSeparator(), QStringLiteral(","));
  EXPECT_EQ(studio->decimalSeparator(), QStringLiteral("."));
  EXPECT_EQ(studio->thousandSeparator(), QStringLiteral(","));
  EXPECT_EQ(studio->insertPluginMenu("x", nullptr), -1);
  EXPECT_EQ(studio->userName(), QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
  EXPECT_EQ(studio->featureList(QDStInterfaceId::studioPlugin), (QStringList{"Alpha", "Beta"}));
  EXPECT_TRUE(studio->featureList(QDStInterfaceId::project).isEmpty());

  // With a host: its answers, even over a stored path.
  HostStudio host;
  ASSERT_EQ(LumeServer::initialize(QStringLiteral("/opt/kolvane"), &host), 0u);
  EXPECT_EQ(studio->installDir(), QStringLiteral("/host/install"));
  EXPECT_EQ(studio->port(), 1234);
  ASSERT_EQ(LumeServer::initialize(QStringLiteral("/opt/kolvane"), nullptr), 0u);
  EXPECT_EQ(studio->installDir(), QStringLiteral("/opt/kolvane"));
}

TEST(LumeServer, PreferencesSetUpThePluginsOnceAndComeBackAsText) {
  ensureServer();
  auto settings = service<LumeViewerSettingsService>("LumeViewerSettingsService");
  EXPECT_EQ(settings->getViewerSettingsList(), (QStringList{"Alpha", "Beta"}));
  ASSERT_NE(pluginObject("Alpha"), nullptr);
  EXPECT_EQ(pluginObject("Alpha")->property("initialized").toInt(), 0);

  settings->setPreferencesData(QStringLiteral("LumeResources = { Alpha = { value = \"kept\"; }; };\n"));
  EXPECT_EQ(pluginObject("Alpha")->property("initialized").toInt(), 1);
  EXPECT_EQ(pluginObject("Alpha")->property("value").toString(), QStringLiteral("kept"));
  settings->setPreferencesData(QStringLiteral("LumeResources = { Alpha = { value = \"again\"; }; };\n"));
  EXPECT_EQ(pluginObject("Alpha")->property("initialized").toInt(), 1);
  EXPECT_EQ(pluginObject("Alpha")->property("value").toString(), QStringLiteral("kept"));

  // The plug-ins registered themselves as providers: their settings, read back.
  const QString text = settings->getPreferencesData();
  EXPECT_TRUE(text.endsWith(u'\n')) << qPrintable(text);
  std::unique_ptr<QDRes> tree(QDRes::readText(text.toUtf8(), QStringLiteral("back")));
  ASSERT_NE(tree, nullptr) << qPrintable(text);
  QDRes* alpha = tree->search("LumeResources.Alpha.value");
  QDRes* beta = tree->search("LumeResources.Beta.value");
  ASSERT_TRUE(alpha && alpha->toResString() && beta && beta->toResString()) << qPrintable(text);
  EXPECT_EQ(alpha->toResString()->value(), QStringLiteral("kept"));
  EXPECT_EQ(beta->toResString()->value(), QStringLiteral("100%"));

  // Pages and the dialog's accept signal reach every viewer.
  PreferenceItem* page = settings->getSettingsStructure(QStringLiteral("Beta"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->title(), QStringLiteral("Beta general"));
  ASSERT_NE(page->childItem(), nullptr);
  EXPECT_EQ(settings->getSettingsStructure(QStringLiteral("Gamma")), nullptr);
  QDHelp sender;  // any QObject with a signal of no arguments
  QObject trigger;
  QObject::connect(&trigger, &QObject::objectNameChanged, &sender, [] {});
  settings->connectAccepted(&trigger, SIGNAL(destroyed()), QString());
  settings->connectAccepted(&trigger, SIGNAL(objectNameChanged(QString)), QStringLiteral("Alpha"));
  trigger.setObjectName(QStringLiteral("go"));
  EXPECT_EQ(pluginObject("Alpha")->property("accepted").toInt(), 1);
  EXPECT_EQ(pluginObject("Beta")->property("accepted").toInt(), 0);
}

namespace {

class ChainProvider : public QDResProducer {
public:
  explicit ChainProvider(const char* tag) : m_tag(tag) {}
  QDRes* toResources(const QByteArray&) override {
    return m_tag ? new QDResGroup(m_tag, new QDResInt("n", 1)) : nullptr;
  }

private:
  const char* m_tag;
};

}  // namespace

TEST(LumeServer, PreferencesTextChainsTheProvidersAndSkipsEmptyOnes) {
  ensureServer();
  delete LumeServerPref::instance();  // recreated empty on next use
  EXPECT_EQ(LumeServerPref::instance()->installDir(), QString());
  ChainProvider first("First"), empty(nullptr), third("Third");
  for (QDResProducer* p : {static_cast<QDResProducer*>(&first), static_cast<QDResProducer*>(&empty),
                           static_cast<QDResProducer*>(&third)})
    LumeServerPref::instance()->addProvider(p);
  const QString text = LumeServerPref::instance()->preferencesText();
  std::unique_ptr<QDRes> tree(QDRes::readText(text.toUtf8(), QStringLiteral("chain")));
  ASSERT_NE(tree, nullptr) << qPrintable(text);
  EXPECT_TRUE(tree->search("LumeResources.First.n") && tree->search("LumeResources.Third.n")) << qPrintable(text);
  EXPECT_LT(text.indexOf(QLatin1String("First")), text.indexOf(QLatin1String("Third")));
  delete LumeServerPref::instance();
}

TEST(LumeServer, FactoryChoosesTheViewerByItsPatterns) {
  ensureServer();
  auto factory = service<LumeViewerFactoryService>("LumeViewerFactoryService");
  const struct {
    QStringList files;
    QStringList viewers;
    QStringList left;
  } table[] = {
      {{"r/a.tdf"}, {"Alpha"}, {}},
      {{"r/a.tsf", "r/a.tdf"}, {"Alpha"}, {}},
      {{"r/a.tsf"}, {}, {"r/a.tsf"}},
      {{"r/RUN.TDF"}, {"Alpha"}, {}},
      {{"c/x.FDC", "c/x.tio"}, {"Beta"}, {}},
      {{"c/x.fdc"}, {}, {"c/x.fdc"}},
      {{"r/a.tdf", "c/x.fdc", "r/out.rio", "c/x.tio"}, {"Alpha", "Beta"}, {"r/out.rio"}},
  };
  for (const auto& row : table) {
    QStringList files = row.files;
    const QList<QDStViewerWindow*> windows = factory->createViewers(files);
    QStringList names;
    for (QDStViewerWindow* w : windows) names.append(w->objectName());
    EXPECT_EQ(names, row.viewers) << qPrintable(row.files.join(' '));
    EXPECT_EQ(files, row.left) << qPrintable(row.files.join(' '));
    qDeleteAll(windows);
  }
  QStringList files{"c/x.fdc", "r/a.tdf"};
  QDStViewerWindow* beta = factory->createViewer(QStringLiteral("Beta"), files, 3);
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(beta->files(), (QStringList{"c/x.fdc", "r/a.tdf"}));
  EXPECT_EQ(beta->mode(), 3);
  delete beta;
  EXPECT_EQ(factory->createViewer(QStringLiteral("Gamma"), files, 0), nullptr);
  EXPECT_EQ(files, (QStringList{"c/x.fdc", "r/a.tdf"}));
}

TEST(LumeServer, RawDumpIsSplitIntoTheResultFilesOfItsDirectory) {
  ensureServer();
  QTemporaryDir dir;
  const QString d = dir.path();
  writeFile(d + "/a.spt", "CO coverage line\nAC trace line\n");
  writeFile(d + "/old.tdf", "stale trace\n");
  QStringList prepared = lumePrepareRawDumps({d + "/a.spt", d + "/old.tdf"}, false, nullptr);
  EXPECT_EQ(prepared, (QStringList{d + "/old.tdf", d + "/dravocov.tio"}));
  QFile trace(d + "/old.tdf");
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  EXPECT_EQ(trace.readAll(), QByteArray("AC trace line\n"));

  // Live: the trace file is listed even before a trace line came.
  QTemporaryDir live;
  writeFile(live.path() + "/b.spt", "CO coverage only\n");
  prepared = lumePrepareRawDumps({live.path() + "/b.spt"}, true, nullptr);
  EXPECT_EQ(prepared, (QStringList{live.path() + "/dravocov.tio", live.path() + "/tracer.tdf"}));
  prepared = lumePrepareRawDumps({live.path() + "/b.spt"}, false, nullptr);
  EXPECT_EQ(prepared, (QStringList{live.path() + "/dravocov.tio"}));
  EXPECT_TRUE(lumePrepareRawDumps({}, true, nullptr).isEmpty());
}

TEST(LumeServer, LinksSayWhatTheyPointTo) {
  ensureServer();
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("src"));
  writeFile(dir.path() + "/src/main.c", "int main(void) { return 0; }\n");
  QDir::setCurrent(dir.path());
  QList<QUrl> opened;
  QDHelp::setOpener([&](const QUrl& url) {
    opened.append(url);
    return true;
  });
  auto info = service<LumeViewerInfoService>("LumeViewerInfoService");
  const struct {
    const char* link;
    int kind;
    const char* file;
    const char* anchor;
    int line;
    int column;
  } table[] = {
      {"xrd#c:/r/report.xrd#sec2", 1, "c:/r/report.xrd", "sec2", 0, 0},
      {"help://#intro", 2, "kolv-ug.chm", "", 0, 0},
      {"help://guide.chm#topic", 2, "guide.chm", "", 0, 0},
      {"http://example.org/page", 0, "", "", 0, 0},
      {"src/main.c, line 12", 3, "src/main.c", "", 12, 0},
      {"src/main.c:12:7", 3, "src/main.c", "", 12, 7},
      {"error in src/main.c(33) here", 3, "src/main.c", "", 33, 0},
      {"\"src/main.c\", line 9.4", 3, "src/main.c", "", 9, 4},
      {"CON", 0, "", "", 0, 0},
      {"A:src/main.c", 3, "src/main.c", "", 0, 0},
      {"no file here", 0, "", "", 0, 0},
  };
  for (const auto& row : table) {
    std::unique_ptr<LinkAnalyseResult> r(info->analyseViewerLink(QString::fromLatin1(row.link)));
    EXPECT_EQ(r->kind, row.kind) << row.link;
    EXPECT_EQ(r->file, QString::fromLatin1(row.file)) << row.link;
    EXPECT_EQ(r->anchor, QString::fromLatin1(row.anchor)) << row.link;
    EXPECT_EQ(r->line, row.line) << row.link;
    EXPECT_EQ(r->column, row.column) << row.link;
  }
  EXPECT_EQ(opened, QList<QUrl>{QUrl("http://example.org/page")});
  QDHelp::setOpener({});
}
