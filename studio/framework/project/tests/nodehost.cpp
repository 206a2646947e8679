// stukit-nodehost: builds, executes or cleans a node tree headless, the way
// the studio does, and prints the consoles, the run signals, the viewer
// windows the nodes open and the files each node registered.
//
//   stukit-nodehost [--build|--rebuild|--execute|--clean] [--node PATH]
//                   [--stop PATH] [--scripts DIR] [--port NAME]
//                   [--set KEY=VALUE]... [--list KEY=A,B...]... [--batch]
//                   [--write FILE] TREE.xml
//
// TREE.xml holds, under any root element, the elements of the project's
// nodes; the project itself lies in the current directory and has one
// configuration, "Default" (executionFlag 63, intdir "obj", outdir "out",
// the result files named after their test node), which --port fills from
// an installed target package first and --set (a number or a text) and
// --list (a list of texts) change. The port scripts are those of --scripts, else the port's
// directory with --port. The studio offers the viewers "Tracer", "Svi" and
// "Reporter"; their windows are printed, not shown. A run ends when the
// node's chain has ended and no process of the tree runs; the live
// splitters of test runs then read their raw dumps a last time. The exit
// status is 0 when the run succeeded, 1 when it did not, 2 on a bad command
// line or tree.
#include "project/qdstnullstudio.h"
#include "project/nodes/qdstnodetest.h"
#include "project/qdstconfiguration.h"
#include "project/qdstnodelink.h"
#include "project/qdstproject.h"
#include "project/qdstui.h"
#include "projectfiles/qdsttargetpackage.h"
#include "toolkit/qdfilesurvey.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdsplitsurvey.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

QTextStream& out() {
  static QTextStream stream(stdout);
  return stream;
}

// A console page printing what it receives on standard output.
class PrintConsole : public QDILogMonitor {
public:
  explicit PrintConsole(const QString& prefix) : m_prefix(prefix) {}
  void log(const QString& text) override {
    out() << m_prefix << text;
    if (!text.endsWith(u'\n')) out() << '\n';
    out().flush();
  }
  void error(const QString& text) override {
    ++m_errors;
    log(text);
  }
  int errorCount() const override { return m_errors; }
  void resetError() override { m_errors = 0; }

private:
  QString m_prefix;
  int m_errors = 0;
};

// A viewer plug-in of the host: its windows are plain objects that the
// host's user interface prints.
class HostViewer : public QDStViewerPlugin {
public:
  explicit HostViewer(const QString& feature) : m_feature(feature) {}
  QStringList accept() override { return {QStringLiteral("*")}; }
  QDStViewerWindow* create(QStringList&, QWidget*, const char*) override { return nullptr; }
  QString feature() const { return m_feature; }

private:
  QString m_feature;
};

// The user interface of the host: messages and viewer windows on standard output.
class HostUi : public QDStUserInterface {
public:
  void message(MessageKind, const QString& caption, const QString& text, bool) override {
    out() << "[box] " << caption << ": " << QString(text).replace(u'\n', QLatin1String(" | ")) << '\n';
  }
  QObject* createViewerWindow(QDStViewerPlugin* viewer, QStringList&, bool inWorkspace) override {
    auto* window = new QObject(&m_windows);
    window->setObjectName(QStringLiteral("%1 window %2").arg(static_cast<HostViewer*>(viewer)->feature()).arg(++m_count));
    print(window, inWorkspace ? QStringLiteral("created in the workspace") : QStringLiteral("created"));
    return window;
  }
  void setViewerFiles(QObject* w, const QStringList& files, const QStringList* second, int mode) override {
    print(w, QStringLiteral("files %1%2, mode %3")
                 .arg(relative(files), second ? QStringLiteral(" + ") + relative(*second) : QString())
                 .arg(mode));
  }
  void setViewerNode(QObject* w, const nodeData& node) override { print(w, QStringLiteral("node ") + node.name); }
  void setViewerMode(QObject* w, int mode) override { print(w, QStringLiteral("mode %1").arg(mode)); }
  void setViewerChannel(QObject* w, int channel) override { print(w, QStringLiteral("channel %1").arg(channel)); }
  void addViewerWindow(QObject* w) override { print(w, QStringLiteral("shown")); }

private:
  static QString relative(const QStringList& files) {
    QStringList names;
    for (const QString& f : files) names.append(QDir::current().relativeFilePath(f));
    return u'[' + names.join(QStringLiteral(", ")) + u']';
  }
  void print(QObject* w, const QString& what) { out() << "[viewer] " << w->objectName() << ": " << what << '\n'; }

  QObject m_windows;
  int m_count = 0;
};

// The studio as the host offers it: the installation of KOLVANEDIR, the
// scripts of the case, and consoles on standard output.
class HostStudio : public NullStudio {
public:
  QString scripts;
  PrintConsole build{QString()};
  PrintConsole messages{QStringLiteral("[messages] ")};

  QDILogMonitor* buildConsole() override { return &build; }
  QDILogMonitor* messageConsole() override { return &messages; }
  QString installDir() override { return QDInstall::installDir(); }
  QString scriptsDir() override { return scripts; }
  QString binaryDir() override { return QDInstall::binaryDir(); }
  QString helpDir() override { return QDInstall::helpDir(); }
  QString targetDir() override { return QDInstall::targetDir(); }
  QStringList perlCommand() override { return QDInstall::perlCommand(); }
  QString userName() override { return QStringLiteral("tester"); }
  QStringList featureList(const QUuid& id) override {
    return id == QDStInterfaceId::viewer ? QStringList{QStringLiteral("Tracer"), QStringLiteral("Svi"),
                                                       QStringLiteral("Reporter")}
                                         : QStringList();
  }
  void queryFeatureInterface(const QString& feature, const QUuid& id, QUnknownInterface** result) override {
    *result = nullptr;
    for (HostViewer* v : {&tracer, &svi, &reporter})
      if (id == QDStInterfaceId::viewer && v->feature() == feature) v->queryInterface(id, result);
  }

private:
  HostViewer tracer{QStringLiteral("Tracer")};
  HostViewer svi{QStringLiteral("Svi")};
  HostViewer reporter{QStringLiteral("Reporter")};
};

const char* resultName(QDStData::ExecutionResult r) {
  static const char* const names[] = {"succeeded", "failed", "stopped", "running", "running", "unknown"};
  return names[r];
}

// Prints every node's result and registered files, depth first.
void report(QDStData* item, int level) {
  if (QDStNode* node = QDStNode::toNode(item)) {
    out() << QString(level * 2, u' ') << node->name() << ": " << resultName(node->lastExecutionResult()) << '\n';
    if (auto* link = qobject_cast<QDStNodeLink*>(node)) {
      QStringList files;
      link->outFileNames(QStringLiteral("LIB"), files);
      out() << QString(level * 2 + 2, u' ') << "linked to "
            << (link->linkedNode() ? link->linkedNode()->name() : QStringLiteral("nothing")) << ", [LIB] "
            << QDir(QDir::currentPath()).relativeFilePath(files.value(0)) << '\n';
    }
    const auto& table = node->outFileNameMap();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
      const QString kind = it.key().section(u'_', 1);
      for (const QString& f : it.value())
        out() << QString(level * 2 + 2, u' ') << '[' << kind << "] " << f << '\n';
    }
  }
  for (QDStData* c = item->child(); c; c = c->next()) report(c, level + 1);
}

int usage(const QString& message) {
  QTextStream(stderr) << "stukit-nodehost: " << message << '\n';
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString action = QStringLiteral("build"), nodePath, stopPath, writeFile, treeFile, port;
  HostStudio studio;
  QList<QPair<QString, QString>> settings, lists;
  bool batch = false;
  while (!args.isEmpty()) {
    const QString a = args.takeFirst();
    auto value = [&]() { return args.isEmpty() ? QString() : args.takeFirst(); };
    if (a == QLatin1String("--build") || a == QLatin1String("--rebuild") || a == QLatin1String("--execute") ||
        a == QLatin1String("--clean"))
      action = a.mid(2);
    else if (a == QLatin1String("--node"))
      nodePath = value();
    else if (a == QLatin1String("--stop"))
      stopPath = value();
    else if (a == QLatin1String("--scripts"))
      studio.scripts = QDir(value()).absolutePath();
    else if (a == QLatin1String("--write"))
      writeFile = value();
    else if (a == QLatin1String("--batch"))
      batch = true;
    else if (a == QLatin1String("--port"))
      port = value();
    else if (a == QLatin1String("--set") || a == QLatin1String("--list")) {
      const QString kv = value();
      (a == QLatin1String("--set") ? settings : lists).append({kv.section(u'=', 0, 0), kv.section(u'=', 1)});
    } else if (a.startsWith(QLatin1String("--")))
      return usage(QStringLiteral("unknown option %1").arg(a));
    else
      treeFile = a;
  }
  if (treeFile.isEmpty()) return usage(QStringLiteral("no tree file"));
  QFile file(treeFile);
  QDomDocument doc;
  if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file)) return usage(QStringLiteral("cannot read %1").arg(treeFile));

  HostUi ui;
  QDStUserInterface::install(&ui);
  QDStData::initialize(&studio, nullptr);
  QDStProject::setModeBatch(batch);
  QDStProject project(QStringLiteral("Project"), QDir::currentPath());
  QDStConfiguration* conf = project.addConfiguration(QStringLiteral("Default"));
  if (!port.isEmpty()) {
    QDStTargetPackage::initialize(&studio, nullptr);
    QDStTargetPackageList* installed = QDStTargetPackageList::installTargetPackages();
    QDStTargetPackage* package = installed ? installed->targetPackage(port) : nullptr;
    if (!package) return usage(QStringLiteral("no installed target package %1").arg(port));
    conf->init();
    conf->init(package);
    if (studio.scripts.isEmpty()) studio.scripts = package->fullPath();
  }
  if (studio.scripts.isEmpty()) studio.scripts = QDir::currentPath() + QStringLiteral("/scripts");
  conf->setProperty(QStringLiteral("executionFlag"), 63);
  conf->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
  conf->setProperty(QStringLiteral("outdir"), QStringLiteral("out"));
  conf->setProperty(QStringLiteral("testProgram"), QStringLiteral("<default>"));
  for (const char* key : {"dvt_tdf_name", "dvc_tio_name", "dvp_tmf_name", "dvq_tzf_name"})
    conf->setProperty(QString::fromLatin1(key), QStringLiteral("<default>"));
  for (const auto& [key, text] : lists) conf->setProperty(key, text.split(u',', Qt::SkipEmptyParts));
  for (const auto& [key, text] : settings) {
    bool number = false;
    const int n = text.toInt(&number);
    if (number)
      conf->setProperty(key, n);
    else
      conf->setProperty(key, text);
  }
  project.setCurrentConfiguration(QStringLiteral("Default"));
  QDStData::_lastErrorString.clear();
  project.initChildren(doc.documentElement(), 1, {QStringLiteral("QDStNode")});
  if (!project.isValid()) return usage(QStringLiteral("bad tree:\n%1").arg(QDStData::_lastErrorString));
  project.connectConfigurations();
  project.setCurrentConfiguration(QStringLiteral("Default"));

  QDStNode* node = nodePath.isEmpty() ? &project : QDStNode::toNode(project.findNode(nodePath));
  if (!node) return usage(QStringLiteral("no node %1").arg(nodePath));
  QList<QDStData*> all = project.childrenOfClass("QDStNode", true);
  all.prepend(&project);
  for (QDStData* item : all) {
    auto* n = QDStNode::toNode(item);
    QObject::connect(n, &QDStNode::buildExecuteInvoked, [n] { out() << "== " << n->name() << ": invoked\n"; });
    QObject::connect(n, &QDStNode::buildExecuteFinished, [n] {
      out() << "== " << n->name() << ": finished, " << resultName(n->lastExecutionResult()) << '\n';
    });
    if (!stopPath.isEmpty() && item == project.findNode(stopPath))
      QObject::connect(n, &QDStData::perlScriptStarted, [n] { QTimer::singleShot(300, n, &QDStData::stop); });
  }
  bool finished = false;
  QObject::connect(node, &QDStNode::buildExecuteFinished, [&finished] { finished = true; });
  if (action == QLatin1String("clean")) {
    node->clean();
    finished = true;
  } else if (action == QLatin1String("build")) {
    node->build();
  } else if (action == QLatin1String("rebuild")) {
    node->rebuild();
  } else {
    node->execute();
  }
  // A run ends once: the node's chain has ended and no script of the tree still runs.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (finished && !project.isRunning()) app.quit();
  });
  poll.start(20);
  if (!(finished && !project.isRunning())) app.exec();
  // What the target wrote last is split once more, as the studio's timer would.
  for (QDStData* item : project.childrenOfClass("QDStNodeTest", true))
    if (QDSTSplitSurvey* split = static_cast<QDStNodeTest*>(item)->splitSurvey()) {
      split->survey()->survey();
      split->closeOutputFile();
    }
  out() << "-- results\n";
  report(&project, 0);
  if (!writeFile.isEmpty()) {
    QFile xml(writeFile);
    if (xml.open(QIODevice::WriteOnly | QIODevice::Text)) {
      QTextStream s(&xml);
      s << "<nodes>\n";
      for (QDStData* c = project.child(); c; c = c->next()) c->write(s, 1);
      s << "</nodes>\n";
    }
  }
  out().flush();
  return node->lastExecutionResult() == QDStData::ExecSucceeded ? 0 : 1;
}

#include "nodehost.moc"
