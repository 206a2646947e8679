// The start components: defaults from the tags under test, the Perl
// environment of the start scripts, the run, and the nodes of what they made.
#include "start/qdststartcomponent.h"

#include "project/qdstperlgen.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "project/qdsttrace.h"
#include "project/nodes/qdstnodesource.h"
#include "project/nodes/qdstnodetest.h"
#include "project/nodes/qdstnodetestscript.h"
#include "project/nodes/qdstnodeunittestingscript.h"
#include "project/qdstconfiguration.h"
#include "projectfiles/qdstatag.h"
#include "projectfiles/qdstfile.h"
#include "projectfiles/qdstfolder.h"
#include "projectfiles/qdstrootfolder.h"
#include "toolkit/qdinstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QTextStream>

namespace {

QString startName(QDStNodeTest* node) {
  return node ? QCoreApplication::translate("QDStStartComponentTesting", "start for %1").arg(node->name())
              : QString();
}

bool isFileTag(const QDStATag* tag) { return tag && qstrcmp(tag->metaObject()->className(), "QDStFile") == 0; }
bool isMethodTag(const QDStATag* tag) { return tag && tag->inherits("QDStAMethodTag"); }
bool isStructTag(const QDStATag* tag) { return tag && qstrcmp(tag->metaObject()->className(), "QDStAStructTag") == 0; }
bool isHeader(const QString& path) { return QDStFile::fileType(path) == QDStFile::fileType(QStringLiteral("x.h")); }
bool isDirectory(const QString& path) { return QFileInfo(path).isDir(); }

QDStProject* projectOf(QDStNodeTest* node) { return node ? qobject_cast<QDStProject*>(node->project()) : nullptr; }

// "qualified name line" of a method tag.
QString methodEntry(const QDStATag* tag) { return tag->qualifiedName() + u' ' + QString::number(tag->line()); }

// Appends the tag's file, and for a header the project's sources that depend on it, each once.
void appendTestedFile(QStringList& files, const QDStATag* tag) {
  const QString path = tag->absolutePath();
  if (!files.contains(path)) files.append(path);
  if (!isHeader(path)) return;
  if (QDStFile* file = tag->file()) {
    for (const QString& source : file->sourceFiles())
      if (!files.contains(source)) files.append(source);
  }
}

}  // namespace

// --- QDStStartComponentTesting ---

QDStStartComponentTesting::QDStStartComponentTesting(QDStATag* tag, QDStNodeTest* node, QDStData* parent)
    : QDStNode(startName(node), QString(), parent, parent ? parent->last() : nullptr), m_testedTag(tag),
      m_node(node) {}

QDStStartComponentTesting::QDStStartComponentTesting(const QDStStartComponentTesting& other)
    : QDStNode(startName(other.m_node), QString(), nullptr, nullptr), m_testedTag(other.m_testedTag),
      m_node(other.m_node), m_execOutput(other.m_execOutput), m_scriptGenerated(other.m_scriptGenerated),
      m_filesToBeTagged(other.m_filesToBeTagged) {
  copyAttributes(other, false);
}

QDStStartComponentTesting& QDStStartComponentTesting::operator=(const QDStStartComponentTesting& other) {
  if (this != &other) copyAttributes(other, true);
  return *this;
}

QDStStartComponentTesting::~QDStStartComponentTesting() = default;

void QDStStartComponentTesting::copyAttributes(const QDStStartComponentTesting& o, bool withLinks) {
  auto copy = [withLinks](auto& to, const auto& from) {
    if (withLinks)
      to = from;  // value, set flag and inherited link
    else
      to.setValue(from.storedValue(), from.isSet());
  };
  copy(testedFiles, o.testedFiles);
  copy(testedFile, o.testedFile);
  copy(simulatedFiles, o.simulatedFiles);
  copy(integratedFiles, o.integratedFiles);
  copy(testedComponent, o.testedComponent);
  copy(scriptFile, o.scriptFile);
  copy(insertSource, o.insertSource);
  copy(unitOptions, o.unitOptions);
  copy(additionalFiles, o.additionalFiles);
  copy(services, o.services);
  copy(classes, o.classes);
  copy(methods, o.methods);
  copy(otdName, o.otdName);
  copy(testClassPrefix, o.testClassPrefix);
  copy(otcName, o.otcName);
  copy(objectOptions, o.objectOptions);
  copy(ignoreLineDirectives, o.ignoreLineDirectives);
  copy(testStructs, o.testStructs);
  copy(testEachInstance, o.testEachInstance);
  copy(generateOtc, o.generateOtc);
  copy(generateOtd, o.generateOtd);
  copy(includeMode, o.includeMode);
  copy(insertedFiles, o.insertedFiles);
  copy(testDriverName, o.testDriverName);
  copy(outputDir, o.outputDir);
  copy(javaPrefix, o.javaPrefix);
  copy(j2meRestriction, o.j2meRestriction);
  copy(javaFramework, o.javaFramework);
}

QString QDStStartComponentTesting::name() const { return m_node ? m_node->name() : QString(); }

void QDStStartComponentTesting::setExecOutput(QObject* output) { m_execOutput = output; }
QObject* QDStStartComponentTesting::execOutput() const { return m_execOutput; }

bool QDStStartComponentTesting::generate(bool typical) {
  m_scriptGenerated = false;
  m_scriptGenerated = generateTestScript(typical);
  return m_scriptGenerated;
}

void QDStStartComponentTesting::createNodes() {
  qCWarning(lcModelTrace, "QDStStartComponentTesting::createNodes called");
  createNodeSource();
  createNodeScript();
  clean();
}

void QDStStartComponentTesting::clean() {
  qCWarning(lcModelTrace, "QDStStartComponentTesting::cleanLogFiles called");
  QFile::remove(environmentFileName());
  QFile::remove(logFilename());
}

void QDStStartComponentTesting::charReceived(const QString& text) {
  // The widget library is not linked here: the text reaches the output
  // widget through its own slot.
  if (m_execOutput) {
    QString line = text;
    if (line.endsWith(u'\n')) line.chop(1);
    QMetaObject::invokeMethod(m_execOutput.data(), "append", Qt::DirectConnection, Q_ARG(QString, line));
    return;
  }
  QDStNode::charReceived(text);
}

QString QDStStartComponentTesting::generateScriptFileName(const QString& wished) {
  const QFileInfo info(wished);
  const QString dir = info.absolutePath();
  const QString fileName = info.fileName();
  const int dot = fileName.indexOf(u'.');
  const QString base = dot < 0 ? fileName : fileName.left(dot);
  const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1);
  QString candidate = wished;
  int counter = 0;
  while (QFileInfo::exists(candidate)) {
    ++counter;
    candidate = dir + QDir::separator() + base + QString::asprintf("_%d", counter) + u'.' + extension;
  }
  return candidate;
}

void QDStStartComponentTesting::_stringListToPerlList(const char* name, QTextStream& stream, const QStringList& list,
                                                      bool paths, bool shortPaths) {
  // This host has no short (8.3) names: a path stands as it is, and paths
  // and strings take the same escaping, the one Perl reads back unchanged.
  Q_UNUSED(paths);
  Q_UNUSED(shortPaths);
  QString variable = QString::fromLatin1(name);
  if (variable.startsWith(u'@')) variable.remove(0, 1);
  stream << QDStPerlGen::listStatement(variable, list, QStringLiteral(","));
}

void QDStStartComponentTesting::writeScalar(QTextStream& stream, const char* name, const QString& value) {
  stream << QDStPerlGen::stringStatement(QString::fromLatin1(name), value);
}

QString QDStStartComponentTesting::projectDirectory() const {
  if (QDStProject* p = projectOf(m_node)) return p->directory();
  return m_node ? m_node->directory() : directory();
}

void QDStStartComponentTesting::writeCommonEnv(QTextStream& stream) {
  if (m_node) m_node->generateEnv(stream);
  writeScalar(stream, "LOGFILENAME2", logFilename());
}

int QDStStartComponentTesting::runStartScript(const QString& script, bool typical) {
  QTextStream env;
  if (!createEnvironmentFile(env)) return -1;
  QFile::remove(logFilename());
  startGenerateEnv(env, typical);
  executePerlScript(script, projectDirectory(), &env, false, MessageConsole, nullptr);
  return int(lastExecutionResult());
}

bool QDStStartComponentTesting::generateWith(const QString& script, bool typical, bool onlySuccess) {
  const int result = runStartScript(script, typical);
  const bool failed = onlySuccess ? result != ExecSucceeded : (result == -1 || result == ExecFailed || result == ExecStopped);
  if (failed) {
    qCWarning(lcModelTrace, "%s::generateTestScript lastExecutionResult = %d", metaObject()->className(), result);
    return false;
  }
  readLogFile();
  return true;
}

QDStData* QDStStartComponentTesting::addProjectFile(const QString& path) {
  QDStProject* project = projectOf(m_node);
  if (!project) return nullptr;
  QDStData* item = project->addFile(m_node->determineRelativePathFile(path));
  if (auto* file = qobject_cast<QDStFile*>(item)) m_filesToBeTagged.append(file);
  return item;
}

// --- QDStStartUnitTesting ---

QDStStartUnitTesting::QDStStartUnitTesting(QDStATag* tag, QDStNodeTest* node, QDStData* parent)
    : QDStStartComponentTesting(tag, node, parent) {
  initFromTag(tag, true);
}

QDStStartUnitTesting::QDStStartUnitTesting(const QList<QDStATag*>& tags, QDStNodeTest* node, QDStData* parent)
    : QDStStartComponentTesting(tags.value(0), node, parent) {
  QStringList names;
  for (QDStATag* t : tags)
    if (t) names.append(t->name());
  services.setValue(names, false);
  initFromTag(tags.value(0), false);
}

void QDStStartUnitTesting::initFromTag(QDStATag* tag, bool single) {
  if (tag) {
    if (tag->language() == QDStFile::LanguageAda) {
      testedFile.setValue(isFileTag(tag) ? tag->absolutePath() : tag->qualifiedName(), false);
    } else {
      testedFile.setValue(tag->absolutePath(), false);
      if (single && !isFileTag(tag)) testedComponent.setValue(tag->name(), false);
    }
  }
  if (m_node)
    scriptFile.setValue(generateScriptFileName(projectDirectory() + QDir::separator() + m_node->name() + ".ptu"), false);
  insertSource.setValue(false, false);
  unitOptions.setValue(QString(), false);
}

void QDStStartUnitTesting::startGenerateEnv(QTextStream& s, bool typical) {
  writeCommonEnv(s);
  writeScalar(s, "SCRIPTFILE", scriptFile.value());
  writeScalar(s, "TESTEDFILE", testedFile.value());
  if (!testedComponent.value().isEmpty()) writeScalar(s, "TESTEDCOMPONENT", testedComponent.value());
  _stringListToPerlList("@SERVICES", s, services.value(), true, false);
  if (!typical) {
    _stringListToPerlList("@INTEGRATEDFILES", s, integratedFiles.value(), true, false);
    _stringListToPerlList("@SIMULATEDFILES", s, simulatedFiles.value(), true, false);
  }
  QString options;
  if (insertSource.value()) options += QStringLiteral(" -insert");
  options += u' ' + unitOptions.value();
  writeScalar(s, "OPTIONS", options);
}

bool QDStStartUnitTesting::generateTestScript(bool typical) {
  return generateWith(QStringLiteral("StartUnitTesting.pl"), typical, true);
}

void QDStStartUnitTesting::createNodeSource() {
  qCWarning(lcModelTrace, "QDStStartUnitTesting::createNodeSource called");
  if (!projectOf(m_node)) return;
  const bool ada = m_testedTag && m_testedTag->language() == QDStFile::LanguageAda;
  auto source = [this](const QString& path) -> QDStNodeSource* {
    QDStData* file = addProjectFile(path);
    if (!file) return nullptr;
    auto* node = new QDStNodeSource(file, m_node, m_node->last());
    m_node->addChild(node, node->previous());
    return node;
  };
  const QString tested = ada && m_testedTag ? m_testedTag->absolutePath() : testedFile.value();
  if (QDStNodeSource* n = source(tested); n && !ada)
    n->setState(insertSource.value() ? ExcludeForBuild : IncludeForBuild);
  if (ada)
    for (const QString& f : simulatedFiles.value()) source(f);
  for (const QString& f : integratedFiles.value())
    if (QDStNodeSource* n = source(f)) n->setMode(ada ? 0 : 1);
  QStringList adaRelated;
  if (ada && m_testedTag && m_testedTag->file())
    adaRelated = m_testedTag->file()->headerFiles() + m_testedTag->file()->sourceFiles();
  for (const QString& f : additionalFiles.value())
    if (QDStNodeSource* n = source(f)) n->setMode(ada && adaRelated.contains(f) ? 0 : 1);
}

void QDStStartUnitTesting::createNodeScript() {
  qCWarning(lcModelTrace, "QDStStartUnitTesting::createNodeScript called");
  if (!projectOf(m_node)) return;
  QStringList scripts;
  outFileNames(QStringLiteral("PTU"), scripts);
  for (const QString& f : scripts) {
    QDStData* file = addProjectFile(f);
    if (!file) continue;
    auto* node = new QDStNodeUnitTestingScript(file, m_node, nullptr);
    m_node->addChild(node, nullptr);
  }
}

// --- QDStStartObjectTesting ---

QDStStartObjectTesting::QDStStartObjectTesting(QDStATag* tag, QDStNodeTest* node, QDStData* parent)
    : QDStStartComponentTesting(tag, node, parent) {
  if (projectOf(node)) {
    const QString base = projectDirectory() + QDir::separator() + node->name();
    otdName.setValue(generateScriptFileName(base + ".otd"), false);
    otcName.setValue(generateScriptFileName(base + ".otc"), false);
  }
  if (tag) {
    if (isFileTag(tag)) {
      testedFiles.setValue({tag->absolutePath()}, false);
    } else {
      if (isMethodTag(tag))
        methods.setValue({methodEntry(tag)}, false);
      else
        classes.setValue({tag->qualifiedName()}, false);
      QStringList files;
      appendTestedFile(files, tag);
      testedFiles.setValue(files, false);
    }
  }
  testStructs.setValue(isStructTag(tag), false);
  init();
}

QDStStartObjectTesting::QDStStartObjectTesting(const QList<QDStATag*>& tags, QDStNodeTest* node, QDStData* parent)
    : QDStStartComponentTesting(tags.value(0), node, parent) {
  otdName.setValue(QStringLiteral("<default>"), false);
  otcName.setValue(QStringLiteral("<default>"), false);
  QStringList files, classList, methodList;
  bool structs = false;
  if (!isFileTag(tags.value(0))) {
    for (QDStATag* t : tags) {
      if (!t) continue;
      if (isMethodTag(t))
        methodList.append(methodEntry(t));
      else
        classList.append(t->qualifiedName());
      appendTestedFile(files, t);
    }
  } else {
    for (QDStATag* t : tags)
      if (t && !files.contains(t->absolutePath())) files.append(t->absolutePath());
  }
  for (QDStATag* t : tags) structs = structs || isStructTag(t);
  classes.setValue(classList, false);
  methods.setValue(methodList, false);
  testedFiles.setValue(files, false);
  testStructs.setValue(structs, false);
  init();
}

void QDStStartObjectTesting::init() {
  testClassPrefix.setValue(QStringLiteral("Test"), false);
  objectOptions.setValue(QString(), false);
  ignoreLineDirectives.setValue(false, false);
  testEachInstance.setValue(false, false);
  generateOtc.setValue(true, false);
  generateOtd.setValue(true, false);
  includeMode.setValue(0, false);
  insertedFiles.setValue(QStringList(), false);
}

bool QDStStartObjectTesting::isAnInsertedFile(QDStFile* file) const {
  return file && insertedFiles.value().contains(file->absolutePath());
}

void QDStStartObjectTesting::startGenerateEnv(QTextStream& s, bool typical) {
  writeCommonEnv(s);
  _stringListToPerlList("@TESTEDFILENAMES", s, testedFiles.value(), true, false);
  _stringListToPerlList("@CLASSES", s, classes.value(), false, false);
  _stringListToPerlList("@METHODS", s, methods.value(), false, false);
  if (!typical) _stringListToPerlList("@INTEGRATEDFILENAMES", s, integratedFiles.value(), true, false);
  writeScalar(s, "OTDNAME", otdName.value());
  writeScalar(s, "TESTCLASSPREFIX", testClassPrefix.value());
  writeScalar(s, "OTCNAME", otcName.value());
  _stringListToPerlList("@INSERTEDFILENAMES", s, insertedFiles.value(), true, false);
  QString options;
  if (ignoreLineDirectives.value()) options += QStringLiteral(" -ignore_line_directives");
  if (testStructs.value()) options += QStringLiteral(" -test_struct");
  if (testEachInstance.value()) options += QStringLiteral(" -test_each_instance");
  switch (includeMode.value()) {
    case 1: options += QStringLiteral(" -include=absolute"); break;
    case 2: options += QStringLiteral(" -include=copy"); break;
    default: options += QStringLiteral(" -include=relative"); break;
  }
  if (!generateOtc.value()) options += QStringLiteral(" -no_otc");
  if (!generateOtd.value()) options += QStringLiteral(" -no_otd");
  options += u' ' + objectOptions.value();
  writeScalar(s, "OPTIONS", options);
}

bool QDStStartObjectTesting::generateTestScript(bool typical) {
  return generateWith(QStringLiteral("StartHexorin.pl"), typical, false);
}

void QDStStartObjectTesting::createNodeSource() {
  qCWarning(lcModelTrace, "QDStStartObjectTesting::createNodeSource called");
  if (!projectOf(m_node)) return;
  for (const QString& f : testedFiles.value()) {
    QDStData* file = addProjectFile(f);
    if (!file || isHeader(f) || isDirectory(f)) continue;
    auto* node = new QDStNodeSource(file, m_node, m_node->last());
    m_node->addChild(node, node->previous());
    node->setState(isAnInsertedFile(qobject_cast<QDStFile*>(file)) ? ExcludeForBuild : IncludeForBuild);
  }
  for (const QString& f : integratedFiles.value()) {
    if (isDirectory(f)) continue;
    QDStData* file = addProjectFile(f);
    if (!file) continue;
    auto* node = new QDStNodeSource(file, m_node, m_node->last());
    m_node->addChild(node, node->previous());
    node->setMode(1);
  }
}

void QDStStartObjectTesting::createNodeScript() {
  qCWarning(lcModelTrace, "QDStStartObjectTesting::createNodeScript called");
  QDStProject* project = projectOf(m_node);
  if (!project) return;
  QStringList otd, otc;
  outFileNames(QStringLiteral("OTD"), otd);
  outFileNames(QStringLiteral("OTC"), otc);
  QDStFile* lastOtd = nullptr;
  for (const QString& f : otd + otc) {
    QDStData* file = addProjectFile(f);
    if (!file) continue;
    if (otd.contains(f)) lastOtd = qobject_cast<QDStFile*>(file);
    auto* node = new QDStNodeTestScript(file, m_node, nullptr);
    m_node->addChild(node, nullptr);
  }
  QDStRootFolder* root = project->rootFolder();
  if (!root) return;
  QStringList dependencies, stubs;
  outFileNames(QStringLiteral("DCL"), dependencies);
  outFileNames(QStringLiteral("STB"), stubs);
  for (const QString& f : dependencies + stubs) {
    QDStFile* file = root->dependencyFolder()->addFile(m_node->determineRelativePathFile(f), true);
    if (!file) continue;
    m_filesToBeTagged.append(file);
    auto* node = new QDStNodeSource(file, m_node, m_node->last());
    m_node->addChild(node, node->previous());
    node->setState(ExcludeForBuild);
    if (lastOtd) lastOtd->addDependency(f);
  }
}

// --- QDStStartJavaTesting ---

QDStStartJavaTesting::QDStStartJavaTesting(QDStATag* tag, QDStNodeTest* node, QDStData* parent)
    : QDStStartComponentTesting(tag, node, parent) {
  if (tag) {
    testedFiles.setValue({tag->absolutePath()}, false);
    if (!isFileTag(tag)) {
      if (isMethodTag(tag))
        methods.setValue({methodEntry(tag)}, false);
      else
        classes.setValue({tag->qualifiedName()}, false);
    }
  }
  init();
}

QDStStartJavaTesting::QDStStartJavaTesting(const QList<QDStATag*>& tags, QDStNodeTest* node, QDStData* parent)
    : QDStStartComponentTesting(tags.value(0), node, parent) {
  QStringList files, classList, methodList;
  for (QDStATag* t : tags) {
    if (!t) continue;
    if (!files.contains(t->absolutePath())) files.append(t->absolutePath());
    if (isMethodTag(t))
      methodList.append(methodEntry(t));
    else
      classList.append(t->qualifiedName());
  }
  testedFiles.setValue(files, false);
  classes.setValue(classList, false);
  methods.setValue(methodList, false);
  init();
}

void QDStStartJavaTesting::init() {
  testDriverName.setValue(QStringLiteral("TestDriver"), false);
  outputDir.setValue(QStringLiteral(""), false);
  javaPrefix.setValue(QStringLiteral("Test"), false);
  javaFramework.setValue(1, false);
}

void QDStStartJavaTesting::setj2meRestriction(bool on) {
  j2meRestriction.setValue(on, false);
  javaFramework.setValue(j2meRestriction.value() ? 0 : 1, false);
}

void QDStStartJavaTesting::startGenerateEnv(QTextStream& s, bool typical) {
  writeCommonEnv(s);
  _stringListToPerlList("@COMPONENTS", s, testedFiles.value(), true, false);
  _stringListToPerlList("@METHODS", s, methods.value(), false, false);
  if (!typical) _stringListToPerlList("@SIMULATEDFILES", s, simulatedFiles.value(), true, false);
  writeScalar(s, "TESTDRIVERNAME", testDriverName.value());
  _stringListToPerlList("@INSERTEDFILENAMES", s, insertedFiles.value(), true, false);
  writeScalar(s, "ODIR", outputDir.value());
  writeScalar(s, "JPREFIX", javaPrefix.value());
  QString options;
  if (typical) options += QStringLiteral(" -typical");
  switch (javaFramework.value()) {
    case 0: options += QStringLiteral(" -j2me"); break;
    case 1: options += QStringLiteral(" -j2se"); break;
    default: options += QStringLiteral(" -midlet"); break;
  }
  writeScalar(s, "OPTIONS", options);
}

bool QDStStartJavaTesting::generateTestScript(bool typical) {
  return generateWith(QStringLiteral("StartJavaTesting.pl"), typical, false);
}

void QDStStartJavaTesting::createNodeSource() {
  QDStProject* project = projectOf(m_node);
  if (!project || !project->rootFolder()) return;
  QDStConfiguration* conf = m_node->currentConfiguration();
  if (conf) {
    QStringList classpath = conf->property(QStringLiteral("javaClasspath")).toStringList();
    classpath.prepend(QDFileUtil::absPathToRelative(m_node->directory(), outputDir.value()));
    conf->setProperty(QStringLiteral("javaClasspath"), classpath);
  }
  QDStProjectPref* pref = QDStData::preferences();
  const bool calcMet = pref ? pref->calcMet() : false;
  if (pref) pref->setCalcMet(false);
  QDStFolder* scripts = project->rootFolder()->scriptFolder();
  for (const char* key : {"SRI", "SRC"}) {
    QStringList outputs;
    outFileNames(QString::fromLatin1(key), outputs);
    const bool main = qstrcmp(key, "SRI") == 0;
    for (const QString& f : outputs) {
      QDStFile* file = scripts->addFile(determineAbsolutePathFile(f), true);
      if (!file) continue;
      m_filesToBeTagged.append(file);
      auto* node = new QDStNodeJavaTestingScript(file, m_node, m_node->last());
      m_node->addChild(node, node->previous());
      if (!main) node->setState(ExcludeForBuild);
      file->setQualifier(0x10000);
      if (main && conf) conf->setProperty(QStringLiteral("javaMainClass"), testDriverName.value());
    }
  }
  if (pref) pref->setCalcMet(calcMet);
  for (const QString& f : testedFiles.value()) {
    QDStData* file = addProjectFile(f);
    if (!file) continue;
    auto* node = new QDStNodeSource(file, m_node, m_node->last());
    m_node->addChild(node, node->previous());
    node->setState(ExcludeForBuild);
  }
}
