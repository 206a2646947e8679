// What the node kinds' tests share: a studio offering viewer plug-ins and a
// trace channel, a user interface that records what is done to viewer
// windows, the environment text of an item, and Perl reading it back.
#pragma once

#include "../../tests/model_fixture.h"
#include "project/qdstnullstudio.h"

#include "project/qdstperlgen.h"
#include "toolkit/qdres.h"

#include <QFile>
#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTextStream>

#include <sys/time.h>

#include <map>
#include <memory>

// A viewer plug-in whose windows the recording interface makes.
class FakeViewer : public QDStViewerPlugin {
public:
  explicit FakeViewer(const QString& feature) : feature(feature) {}
  QStringList accept() override { return {QStringLiteral("*")}; }
  QDStViewerWindow* create(QStringList&, QWidget*, const char*) override { return nullptr; }
  QString feature;
};

// Offers the viewers it is given and one trace channel.
class ViewerStudio : public NullStudio {
public:
  QStringList features{QStringLiteral("Tracer"), QStringLiteral("Svi"), QStringLiteral("Reporter")};
  bool channelFree = true;
  QObject channel;
  QStringList channelLog;

  QStringList featureList(const QUuid& id) override {
    return id == QDStInterfaceId::viewer ? features : QStringList();
  }
  void queryFeatureInterface(const QString& feature, const QUuid& id, QUnknownInterface** result) override {
    *result = nullptr;
    if (id != QDStInterfaceId::viewer || !features.contains(feature)) return;
    auto& v = m_viewers[feature];
    if (!v) v = std::make_unique<FakeViewer>(feature);
    v->queryInterface(id, result);
  }
  QObject* allocateTraceChannel(int& number) override {
    number = channelFree ? 7 : -1;
    channelLog.append(QStringLiteral("allocate %1").arg(number));
    return channelFree ? &channel : nullptr;
  }
  void connectTraceChannel(QObject*, QObject* receiver, const char* slot) override {
    channelLog.append(receiver->objectName() + QStringLiteral(" <- ") + QString::fromLatin1(slot));
  }
  void releaseTraceChannel(int number) override { channelLog.append(QStringLiteral("release %1").arg(number)); }

private:
  std::map<QString, std::unique_ptr<FakeViewer>> m_viewers;
};

// Records what the nodes do to viewer windows, one line a step.
class LiveUi : public ScriptedUi {
public:
  QStringList ops;
  int choice = 0;            // answer of choose()
  bool acceptSelection = false;
  int selections = 0;        // test selections asked

  QObject* createViewerWindow(QDStViewerPlugin* viewer, QStringList&, bool inWorkspace) override {
    auto* w = new QObject(&m_windows);
    w->setObjectName(static_cast<FakeViewer*>(viewer)->feature + QString::number(++m_count));
    ops.append(QStringLiteral("create %1%2").arg(w->objectName(), inWorkspace ? QString() : QStringLiteral(" alone")));
    return w;
  }
  void setViewerFiles(QObject* w, const QStringList& files, const QStringList* second, int mode) override {
    ops.append(QStringLiteral("%1 files %2%3 mode %4")
                   .arg(w->objectName(), names(files), second ? QStringLiteral(" + ") + names(*second) : QString())
                   .arg(mode));
  }
  void setViewerNode(QObject* w, const nodeData& node) override { ops.append(w->objectName() + u' ' + node.name); }
  void setViewerMode(QObject* w, int mode) override { ops.append(w->objectName() + QStringLiteral(" mode %1").arg(mode)); }
  void setViewerChannel(QObject* w, int c) override { ops.append(w->objectName() + QStringLiteral(" channel %1").arg(c)); }
  void addViewerWindow(QObject* w) override { ops.append(w->objectName() + QStringLiteral(" shown")); }
  void focusViewerWindow(QObject* w) override { ops.append(w->objectName() + QStringLiteral(" focus")); }
  int choose(const QString&, const QString& text, const QStringList&, int, int) override {
    questions.append(text);
    return choice;
  }
  bool editTestSelection(QDStData*, QDRes*) override {
    ++selections;
    return acceptSelection;
  }

  // The file names of paths, joined with "|".
  static QString names(const QStringList& files) {
    QStringList n;
    for (const QString& f : files) n.append(f.section(u'/', -1));
    return n.join(u'|');
  }

private:
  QObject m_windows;
  int m_count = 0;
};

class NodesTest : public ModelTest {
protected:
  void SetUp() override {
    ModelTest::SetUp();
    QDStUserInterface::install(&live);
    QDStData::initialize(&studio, nullptr);
    if (QDStProjectPref* pref = QDStData::preferences()) pref->setAutoTag(false);
  }
  void TearDown() override {
    ModelTest::TearDown();
    QDStData::initialize(nullptr, nullptr);
  }
  // The environment lines an item writes.
  static QString envText(QDStData* item) {
    QString text;
    QTextStream s(&text);
    item->generateEnv(s);
    s.flush();
    return text;
  }
  // The lines of an environment that start with one of the prefixes.
  static QStringList linesOf(const QString& env, const QStringList& prefixes) {
    QStringList out;
    for (const QString& l : env.split(u'\n'))
      for (const QString& p : prefixes)
        if (l.startsWith(p)) out.append(l);
    return out;
  }
  // What Perl prints running `code` after reading the text as a file.
  QString perl(const QString& text, const QString& code) {
    const QString file = dir.filePath(QStringLiteral("perl_env.pl"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write");
    f.write((text + QStringLiteral("\n1;\n")).toUtf8());
    f.close();
    QProcess p;
    p.start(QStringLiteral("perl"), {QStringLiteral("-e"), QStringLiteral("do $ARGV[0] or die \"bad: $@\"; ") + code, file});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
  }
  // The item of an XML text, read under the project.
  QDStData* fromXml(const QString& text) {
    QDomDocument doc;
    if (!doc.setContent(text)) return nullptr;
    QDStData::_lastErrorString.clear();
    QDStData* item = QDStDataFactory::create(doc.documentElement(), 1, project.get(), nullptr);
    // As a project's loader does once the tree is read.
    project->connectConfigurations();
    project->setCurrentConfiguration(QStringLiteral("Debug"));
    return item;
  }
  // Creates the file when missing and dates it seconds from now.
  static void touch(const QString& path, int secondsFromNow) {
    QFile f(path);
    if (!f.exists() && f.open(QIODevice::WriteOnly)) f.close();
    const qint64 when = QDateTime::currentSecsSinceEpoch() + secondsFromNow;
    struct timeval times[2] = {{time_t(when), 0}, {time_t(when), 0}};
    ::utimes(QFile::encodeName(path).constData(), times);
  }

  ViewerStudio studio;
  LiveUi live;
};
