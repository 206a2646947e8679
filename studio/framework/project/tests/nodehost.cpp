// stukit-nodehost: builds, executes or cleans a node tree headless, the way
// the studio does, and prints the consoles, the run signals and the files
// each node registered.
//
//   stukit-nodehost [--build|--rebuild|--execute|--clean] [--node PATH]
//                   [--stop PATH] [--scripts DIR] [--set KEY=VALUE]...
//                   [--batch] [--write FILE] TREE.xml
//
// TREE.xml holds, under any root element, the elements of the project's
// nodes; the project itself lies in the current directory and has one
// configuration, "Default" (executionFlag 63, intdir "obj", outdir "out"),
// which --set changes. Element names of node kinds the model does not build
// yet ("application", "library", "user") are read as small stand-ins that
// run Application.pl, Library.pl and UserCommand.pl of the scripts directory.
// The exit status is 0 when the run succeeded, 1 when it did not, 2 on a
// bad command line or tree.
#include "null_studio.h"
#include "project/qdstconfiguration.h"
#include "project/qdstdatafactory.h"
#include "project/qdstnodegroup.h"
#include "project/qdstnodelink.h"
#include "project/qdstproject.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdlogmonitor.h"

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
};

// Stand-ins of the application, library and user-command kinds: a container
// (or a plain node) whose build step, and execution step, run one script.
class HostScriptNode : public QDStNodeContainer {
  Q_OBJECT
public:
  HostScriptNode(const QDomElement& element, int version, QDStData* parent, QDStData* after, const QString& script,
                 bool ownExecution)
      : QDStNodeContainer(element.firstChildElement(), version, parent, after), m_tag(element.tagName()),
        m_ownExecution(ownExecution) {
    setPerlScriptAfterChildren(script);
  }
  void write(QTextStream& stream, int indent) override {
    indentXML(stream, indent);
    stream << '<' << m_tag << ">\n";
    QDStNodeContainer::write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</" << m_tag << ">\n";
  }

protected:
  void executeAfterChildren() override {
    if (!m_ownExecution) {
      QDStNodeContainer::executeAfterChildren();
      return;
    }
    if (!runStepScript(perlScriptAfterChildren(), m_executionMask, SLOT(ownStepTerminated()))) abortBuildExecute();
  }

private slots:
  void ownStepTerminated() {
    disconnect(this, SIGNAL(perlScriptTerminated()), this, SLOT(ownStepTerminated()));
    if (lastExecutionResult() == ExecSucceeded) readLogFile();
    abortBuildExecute();
  }

private:
  QString m_tag;
  bool m_ownExecution;

protected:
  // The execution flags the execution step keeps: the execution and report stages.
  int m_executionMask = ~0x0F;
};

// The user-command stand-in: its build and its execution both run its
// script, and it is built every time.
class HostUserNode : public HostScriptNode {
  Q_OBJECT
public:
  HostUserNode(const QDomElement& element, int version, QDStData* parent, QDStData* after, const QString& script,
               bool ownExecution)
      : HostScriptNode(element, version, parent, after, script, ownExecution) {
    m_executionMask = ~0;
  }
  bool mustRebuilt() override { return true; }

protected:
  void buildAfterChildren() override { executeAfterChildren(); }
};

void registerStandIns() {
  QDStDataFactory::registerCreator(QStringLiteral("application"), [](const QDomElement& e, int v, QDStData* p,
                                                                      QDStData* a) -> QDStData* {
    return new HostScriptNode(e, v, p, a, QStringLiteral("Application.pl"), true);
  });
  QDStDataFactory::registerCreator(QStringLiteral("library"), [](const QDomElement& e, int v, QDStData* p,
                                                                  QDStData* a) -> QDStData* {
    return new HostScriptNode(e, v, p, a, QStringLiteral("Library.pl"), false);
  });
  QDStDataFactory::registerCreator(QStringLiteral("user"), [](const QDomElement& e, int v, QDStData* p,
                                                               QDStData* a) -> QDStData* {
    return new HostUserNode(e, v, p, a, QStringLiteral("UserCommand.pl"), true);
  });
}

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
  QString action = QStringLiteral("build"), nodePath, stopPath, writeFile, treeFile;
  HostStudio studio;
  studio.scripts = QDir::currentPath() + QStringLiteral("/scripts");
  QList<QPair<QString, QString>> settings;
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
    else if (a == QLatin1String("--set")) {
      const QString kv = value();
      settings.append({kv.section(u'=', 0, 0), kv.section(u'=', 1)});
    } else if (a.startsWith(QLatin1String("--")))
      return usage(QStringLiteral("unknown option %1").arg(a));
    else
      treeFile = a;
  }
  if (treeFile.isEmpty()) return usage(QStringLiteral("no tree file"));
  QFile file(treeFile);
  QDomDocument doc;
  if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file)) return usage(QStringLiteral("cannot read %1").arg(treeFile));

  registerStandIns();
  QDStData::initialize(&studio, nullptr);
  QDStProject::setModeBatch(batch);
  QDStProject project(QStringLiteral("Project"), QDir::currentPath());
  QDStConfiguration* conf = project.addConfiguration(QStringLiteral("Default"));
  conf->setProperty(QStringLiteral("executionFlag"), 63);
  conf->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
  conf->setProperty(QStringLiteral("outdir"), QStringLiteral("out"));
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
