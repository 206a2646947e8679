// Test nodes: the test program, the rebuild rule, the execution step and
// the live viewing of a run's results.
#include "project/nodes/qdstnodetest.h"

#include "project/qdstconfiguration.h"
#include "project/qdstproject.h"
#include "project/qdsttrace.h"
#include "project/qdstui.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdsplitsurvey.h"

#include <QDateTime>
#include <QDir>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

constexpr int RuntimeTrace = 0x400;
constexpr int MemoryProfiling = 0x800;
constexpr int AnalysisRunning = 0x200 | 0x400 | 0x1000;
constexpr quint32 JavaTestingMask = 0x400000;
constexpr unsigned Ada = 4;
constexpr unsigned Java = 8;

QString setting(QDStConfiguration* conf, const char* key) {
  return conf ? conf->property(QString::fromLatin1(key)).toString() : QString();
}

bool flag(QDStConfiguration* conf, const char* key) {
  return conf && conf->property(QString::fromLatin1(key)).toBool();
}

void removeIfExists(const QString& file) {
  if (!QFileInfo::exists(file)) return;
  qCWarning(lcModelTrace, "Removing %s", file.toLocal8Bit().constData());
  QFile::remove(file);
}

bool interactive() { return !QDStProject::modeBatch(); }

void critical(const QString& title, const QString& text) {
  QDStUserInterface::current()->message(QDStUserInterface::Critical, title, text, interactive());
}

// The viewer plug-in of a feature among the studio's, or null (the caller releases it).
QDStViewerPlugin* viewerPlugin(StudioInterface* studio, const QString& feature, QUnknownInterface** iface) {
  *iface = nullptr;
  studio->queryFeatureInterface(feature, QDStInterfaceId::viewer, iface);
  return dynamic_cast<QDStViewerPlugin*>(*iface);
}

}  // namespace

QDStNodeTest::QDStNodeTest(const QString& name, const QString& icon, QDStData* parent, QDStData* after)
    : QDStNodeContainer(name, icon, parent, after) {}

QDStNodeTest::QDStNodeTest(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStNodeContainer(NodePartOnly{}, element.firstChildElement(), version, parent, after) {
  init(element, version);
}

QDStNodeTest::QDStNodeTest(QDRes* group, QDStData* parent, QDStData* after) : QDStNodeContainer(group, parent, after) {}

QDStNodeTest::~QDStNodeTest() { delete m_batchReport.data(); }

void QDStNodeTest::init(const QDomElement& element, int version) {
  if (!CHECK_TAG(element, QStringLiteral("test"))) return;
  const QDomElement children = element.elementsByTagName(QStringLiteral("test_child")).item(0).toElement();
  if (!children.isNull()) initChildren(children, version, {QStringLiteral("QDStNode")});
}

void QDStNodeTest::write(QTextStream& stream, int indent) {
  indentXML(stream, indent);
  stream << "<test>\n";
  QDStNode::write(stream, indent + 1);
  indentXML(stream, indent + 1);
  stream << "<test_child>\n";
  for (QDStData* c = child(); c; c = c->next()) c->write(stream, indent + 2);
  indentXML(stream, indent + 1);
  stream << "</test_child>\n";
  indentXML(stream, indent);
  stream << "</test>\n";
}

bool QDStNodeTest::acceptDrop(QDStData* item) const {
  if (!item || item->inherits("QDStNodeVirtualTester")) return false;
  return item->inherits("QDStNodeFileRef") || item->inherits("QDStNodeUser");
}

QStringList QDStNodeTest::vcsItems() {
  QStringList files;
  for (const char* kind : {"TSF", "TXF", "TDF", "TMF", "TZF", "FDC", "TIO", "MET", "XRD", "CRC"})
    outFileNames(QString::fromLatin1(kind), files);
  return files;
}

QString QDStNodeTest::binaryTester() {
  QDStConfiguration* conf = currentConfiguration();
  if (!conf) return QString();
  const QString intdir = setting(conf, "intdir");
  const QString ext = setting(conf, "binaryExt");
  QString program = setting(conf, conf->languageType() == Java ? "javaJarFileName" : "testProgram");
  if (program == QLatin1String("<default>")) {
    program = intdir + QDir::separator() + QDFileUtil::generateFilename(name());
    if (!ext.isEmpty()) program += u'.' + ext;
  }
  return determineAbsolutePathFile(program);
}

bool QDStNodeTest::mustRebuilt() {
  if (QDStNodeContainer::mustRebuilt()) return true;
  QStringList objects;
  outFileNames(QStringLiteral("OBJ"), objects);
  QDStConfiguration* conf = currentConfiguration();
  const QFileInfo tester(binaryTester());
  const bool missing = conf && conf->languageType() == Java ? flag(conf, "javaBuildJarFile") && !tester.exists()
                                                            : !tester.exists();
  if (missing) return true;
  if (!(executionFlag() & 0x3F)) return false;
  const QDateTime built = tester.lastModified();
  for (const QString& o : objects)
    if (QFileInfo(o).lastModified() > built) return true;
  return false;
}

bool QDStNodeTest::liveTracing() const {
  QDStConfiguration* conf = currentConfiguration();
  return conf && !flag(conf, "dvt_on_fly") && conf->languageType() != Ada &&
         ((executionFlag() & RuntimeTrace) || (settingsMask() & JavaTestingMask));
}

void QDStNodeTest::executeAfterChildren() {
  qCWarning(lcModelTrace, "QDStNodeTest::executeAfterChildren");
  QDStConfiguration* conf = currentConfiguration();
  m_splitSurvey.reset();
  const int flags = executionFlag();
  if (!(flags & (ExecuteStage | ReportStage))) {
    displayMessage(BuildConsole, tr("%1: no execution step is selected\n").arg(name()));
    abortBuildExecute();
    return;
  }
  if (flags & ExecuteStage) {
    if (liveTracing()) {
      m_traceFiles.clear();
      traceOnTheFly(m_traceFiles);
    }
    if (conf && conf->languageType() == Java && (flags & MemoryProfiling)) {
      QString staticTrace, memory;
      scourelJava(&staticTrace, &memory);
    }
  }
  if (perlScriptAfterChildren().isEmpty()) {
    abortBuildExecute();
    return;
  }
  qCWarning(lcModelTrace, "QDStNodeTest::execute [%s]", qPrintable(name()));
  // The script sees the execution, report and mode bits only.
  if (!runStepScript(perlScriptAfterChildren(), ~0x0F, SLOT(testerNodeTerminated()))) abortBuildExecute();
}

void QDStNodeTest::testerNodeTerminated() {
  qCWarning(lcModelTrace, "QDStNodeTest::testerNodeTerminated");
  disconnect(this, SIGNAL(perlScriptTerminated()), this, SLOT(testerNodeTerminated()));
  if (lastExecutionResult() == ExecSucceeded) {
    readLogFile();
    if ((lastExecutionResult() == ExecSucceeded || backgroundMode()) && liveTracing())
      addOutFileName(QStringLiteral("TDF"), m_traceFiles);
    loadBatchReport();
  }
  emit buildExecuteFinished();
}

void QDStNodeTest::loadBatchReport() {
  StudioInterface* studio = studioIFace();
  if (!studio || !rootProject() || !QDStProject::modeBatch()) return;
  const QString report = outFileName(QStringLiteral("XRD"));
  if (report.isEmpty() || !QFileInfo::exists(report)) return;
  QUnknownInterface* iface = nullptr;
  QDStViewerPlugin* plugin = viewerPlugin(studio, QStringLiteral("Reporter"), &iface);
  QDStUserInterface* ui = QDStUserInterface::current();
  QStringList none;
  QObject* window = plugin ? ui->createViewerWindow(plugin, none, false) : nullptr;
  if (iface) iface->release();
  if (!window) return;
  // Not shown and not registered: the viewer loads the document for the batch run.
  delete m_batchReport.data();
  m_batchReport = window;
  ui->setViewerNode(window, viewerNodeData());
  ui->setViewerFiles(window, {report}, nullptr, 5);
}

// --- live viewing ---

QObject* QDStNodeTest::viewerWindow(const QString& feature, QDStViewerPlugin* plugin) {
  if (QObject* open = openViewer(feature)) return open;
  QStringList none;
  return QDStUserInterface::current()->createViewerWindow(plugin, none, true);
}

void QDStNodeTest::traceOnTheFly(QStringList& files) {
  StudioInterface* studio = studioIFace();
  if (!studio) return;
  const QString title = tr("Runtime Trace", "Message Box Critical Title");
  QUnknownInterface* iface = nullptr;
  QDStViewerPlugin* plugin = viewerPlugin(studio, QStringLiteral("Tracer"), &iface);
  if (!plugin) {
    if (iface) iface->release();
    critical(title, tr("Unable to load this viewer.", "Message Box Critical Text"));
    return;
  }
  QStringList staticTraces;
  outFileNames(QStringLiteral("TSF"), staticTraces);
  if (QDStConfiguration* conf = currentConfiguration()) {
    const QString raw = determineAbsolutePathFile(setting(conf, "intdir") + QDir::separator() + name() +
                                                  QStringLiteral(".spt"));
    // The results of the previous run are not mixed with this one's.
    removeIfExists(raw);
    removeIfExists(tdfFile());
    if (!outFileNameContains(QStringLiteral("SPT"))) addOutFileName(QStringLiteral("SPT"), raw);
    const QString split = outFileName(QStringLiteral("SPT"));
    qCWarning(lcModelTrace, "split file is %s", split.toLocal8Bit().constData());
    qCWarning(lcModelTrace, "tdf file is %s", tdfFile().toLocal8Bit().constData());
    m_splitSurvey = std::make_unique<QDSTSplitSurvey>(split, tioFile(), tdfFile(), tmfFile(), tzfFile(),
                                                      studio->outputConsole());
    m_splitSurvey->splitExistingLines();
    files.append(tdfFile());
  } else {
    outFileNames(QStringLiteral("TDF"), files);
  }
  determineAbsolutePathFiles(staticTraces);
  determineAbsolutePathFiles(files);
  if (!staticTraces.isEmpty() && !files.isEmpty()) {
    QDStUserInterface* ui = QDStUserInterface::current();
    if (QObject* window = viewerWindow(QStringLiteral("Tracer"), plugin)) {
      ui->setViewerNode(window, viewerNodeData());
      ui->setViewerFiles(window, staticTraces, &files, 2);
      ui->setViewerMode(window, 2);
      setOpenViewer(QStringLiteral("Tracer"), window);
      ui->addViewerWindow(window);
      ui->focusViewerWindow(window);
    } else {
      critical(title, tr("Unable to create this viewer.", "Message Box Critical Text"));
    }
  } else if (!staticTraces.isEmpty()) {
    critical(title, tr("Cannot view sequence diagram. \nNo tdf file generated.", "Message Box Critical Text"));
  } else {
    critical(title, tr("Cannot view sequence diagram. \nNo tsf file generated.", "Message Box Critical Text"));
  }
  iface->release();
}

void QDStNodeTest::scourelJava(QString* staticTraceFile, QString* memoryFile) {
  StudioInterface* studio = studioIFace();
  if (!studio) return;
  const QString title = tr("Memory Profile", "Message Box Critical Title");
  QUnknownInterface* iface = nullptr;
  QDStViewerPlugin* plugin = viewerPlugin(studio, QStringLiteral("Svi"), &iface);
  if (!plugin) {
    if (iface) iface->release();
    critical(title, tr("Unable to load this viewer.", "Message Box Critical Text"));
    return;
  }
  QDStConfiguration* conf = currentConfiguration();
  if (!conf) {
    iface->release();
    return;
  }
  const QString intdir = setting(conf, "intdir") + QDir::separator();
  const QString raw = determineAbsolutePathFile(intdir + name() + QStringLiteral(".jpt"));
  qCWarning(lcModelTrace, "java split file is %s", raw.toLocal8Bit().constData());
  removeIfExists(raw);
  const QString tsfName = setting(conf, "javaTsfFileName");
  const QString staticTrace = determineAbsolutePathFile(
      intdir + (tsfName == QLatin1String("<default>") ? name() : tsfName) + QStringLiteral(".txf"));
  const QString tmfName = setting(conf, "javaTmfFileName");
  const QString memory = tmfName != QLatin1String("<default>")
                             ? determineAbsolutePathFile(intdir + tmfName + QStringLiteral(".tmf"))
                             : determineAbsolutePathFile(tmfFile());
  qCWarning(lcModelTrace, "tsf file is %s", staticTrace.toLocal8Bit().constData());
  qCWarning(lcModelTrace, "tmf file is %s", memory.toLocal8Bit().constData());
  if (staticTraceFile) *staticTraceFile = staticTrace;
  if (memoryFile) *memoryFile = memory;
  const QStringList classPaths = conf->property(QStringLiteral("javaBootClasspath")).toStringList() +
                                 conf->property(QStringLiteral("javaClasspath")).toStringList();
  QDStUserInterface* ui = QDStUserInterface::current();
  if (flag(conf, "javaHitKey")) {
    const QStringList list = QStringList{staticTrace, memory, raw} + classPaths;
    if (QObject* window = viewerWindow(QStringLiteral("Svi"), plugin)) {
      const bool otherAnalysis = (executionFlag() & AnalysisRunning) || (settingsMask() & JavaTestingMask);
      ui->setViewerFiles(window, list, nullptr, 0);
      ui->setViewerMode(window, otherAnalysis ? 3 : 2);
      ui->setViewerChannel(window, conf->property(QStringLiteral("javaStudioPortNb")).toInt());
      ui->setViewerNode(window, viewerNodeData());
      setOpenViewer(QStringLiteral("Svi"), window);
      ui->focusViewerWindow(window);
      ui->addViewerWindow(window);
    } else {
      critical(title, tr("Unable to create this viewer.", "Message Box Critical Text"));
    }
  } else if (QObject* window = openViewer(QStringLiteral("Svi"))) {
    ui->setViewerMode(window, 0);
  }
  iface->release();
}
