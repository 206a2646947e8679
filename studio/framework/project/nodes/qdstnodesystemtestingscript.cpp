// System-test script nodes: tagging and the scenario description, the
// virtual testers, and the port's scripts of the system-test wizard.
#include "project/nodes/qdstnodesystemtestingscript.h"

#include "projectfiles/qdstfile.h"
#include "project/nodes/qdstnodesystemtesting.h"
#include "project/nodes/qdstnodevirtualtester.h"
#include "project/qdstdatafactory.h"
#include "project/qdstperlgen.h"
#include "project/qdstproject.h"
#include "project/qdstui.h"
#include "toolkit/qdres.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

const bool g_registered = QDStDataFactory::registerCreator(
    QStringLiteral("systemtesting_script"), [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* {
      return new QDStNodeSystemTestingScript(e, v, p, a);
    });

QDResList* listOf(QDRes* description, const char* path) {
  QDRes* e = description ? description->search(path) : nullptr;
  return e ? e->toResList() : nullptr;
}

bool isVirtualTester(QDStData* d) { return qstrcmp(d->metaObject()->className(), "QDStNodeVirtualTester") == 0; }

}  // namespace

QDStNodeSystemTestingScript::QDStNodeSystemTestingScript(QDStData* file, QDStData* parent, QDStData* after)
    : QDStNodeTestScript(file, parent, after) {
  setPerlScriptAfterChildren(QString());
}

QDStNodeSystemTestingScript::QDStNodeSystemTestingScript(const QDomElement& element, int version, QDStData* parent,
                                                         QDStData* after)
    : QDStNodeTestScript(element.firstChildElement(), version, parent, after) {
  setPerlScriptAfterChildren(QString());
  if (!CHECK_TAG(element, QStringLiteral("systemtesting_script"))) return;
  const QDomElement path = element.firstChildElement(QStringLiteral("filepath"));
  if (path.isNull()) return;
  setFileKey(xmlValueToString(path.text()));
  setModified(false);
  const QDomElement testers = element.elementsByTagName(QStringLiteral("virtual_tester_list")).item(0).toElement();
  if (!testers.isNull()) initChildren(testers, version, {QStringLiteral("QDStNodeVirtualTester")});
}

QDStNodeSystemTestingScript::QDStNodeSystemTestingScript(QDRes* group, QDStData* parent, QDStData* after)
    : QDStNodeTestScript(group, parent, after) {
  setPerlScriptAfterChildren(QString());
}

QDStNodeSystemTestingScript::~QDStNodeSystemTestingScript() { delete m_taggedData; }

void QDStNodeSystemTestingScript::addChild(QDStData* item, QDStData* after) { QDStNode::addChild(item, after); }

void QDStNodeSystemTestingScript::write(QTextStream& stream, int indent) {
  indentXML(stream, indent);
  stream << "<systemtesting_script>\n";
  QDStNodeTestScript::write(stream, indent + 2);
  toStream(stream, QStringLiteral("filepath"), stringToXMLValue(fileKey()), indent + 1);
  indentXML(stream, indent + 1);
  stream << "<virtual_tester_list>\n";
  for (QDStData* c = child(); c; c = c->next()) c->write(stream, indent + 2);
  indentXML(stream, indent + 1);
  stream << "</virtual_tester_list>\n";
  indentXML(stream, indent);
  stream << "</systemtesting_script>\n";
}

bool QDStNodeSystemTestingScript::mustRebuilt() {
  for (QDStNode* c : children())
    if (c->mustRebuilt()) return true;
  return false;
}

void QDStNodeSystemTestingScript::setFileKey(const QString& key) {
  QDStNodeTestScript::setFileKey(key);
  m_lastTagTime = QFileInfo(absolutePath()).lastModified();
}

void QDStNodeSystemTestingScript::charReceived(const QString& text) {
  if (m_execOutput)
    QMetaObject::invokeMethod(m_execOutput, "append", Q_ARG(QString, text));
  else
    QDStNodeTestScript::charReceived(text);
}

void QDStNodeSystemTestingScript::critical(const QString& text) {
  QDStUserInterface::current()->message(QDStUserInterface::Critical, caption(), text, !QDStProject::modeBatch());
}

bool QDStNodeSystemTestingScript::runScript(const QString& script, const char* terminated, const QString& before) {
  QTextStream stream;
  if (!createEnvironmentFile(stream)) return false;
  stream << before;
  generateEnv(stream);
  connect(this, SIGNAL(perlScriptTerminated()), this, terminated);
  executePerlScript(script, directory(), &stream, true, BuildConsole, nullptr);
  return true;
}

// --- tagging ---

bool QDStNodeSystemTestingScript::isTaggingNeeded() {
  if (!m_taggedData) return true;
  QStringList candidates{absolutePath()};
  if (QDStFile* item = file())
    for (const QString& d : item->dependencies()) candidates.append(determineAbsolutePathFile(d));
  for (const QString& f : candidates) {
    const QDateTime changed = QFileInfo(f).lastModified();
    if (changed.isValid() && (!m_lastTagTime.isValid() || changed > m_lastTagTime)) {
      m_lastTagTime = changed;
      return true;
    }
  }
  return false;
}

void QDStNodeSystemTestingScript::startTag() {
  if (!isTaggingNeeded()) {
    emit tagUpdated();
    return;
  }
  delete m_taggedData;
  m_taggedData = nullptr;
  // Whoever waits for the tagging learns of its end also when it cannot start.
  if (!runScript(QStringLiteral("PreproTagGravenel.pl"), SLOT(testScriptAnalyseTerminated()))) emit tagUpdated();
}

void QDStNodeSystemTestingScript::testScriptAnalyseTerminated() {
  disconnect(this, SIGNAL(perlScriptTerminated()), this, SLOT(testScriptAnalyseTerminated()));
  if (lastExecutionResult() == ExecFailed || lastExecutionResult() == ExecStopped) {
    critical(tr("%1\nAbnormally terminated script analysis.\n", "Message Box Critical Text, %1 is the node name")
                 .arg(name()));
    emit tagUpdated();
    return;
  }
  const QString spg =
      QDir(directory()).absoluteFilePath(QFileInfo(fileKey()).completeBaseName() + QStringLiteral(".spg"));
  if (!QFileInfo::exists(spg)) {
    critical(tr("%1\nNo analysis result\n").arg(name()));
  } else if (QDRes* description = QDRes::read(spg)) {
    m_taggedData = description;
    updateVirtualTesters(description);
  } else {
    critical(tr("%1\nBad analysis result\n").arg(name()));
  }
  emit tagUpdated();
}

QStringList QDStNodeSystemTestingScript::updateVirtualTesters(QDRes* description) {
  QDResList* instances = listOf(description, "SPG_FILE.INSTANCE_LIST");
  QDResList* families = listOf(description, "SPG_FILE.FAMILY_LIST");
  QDResList* scenarios = listOf(description, "SPG_FILE.SCENARIO_TREE");
  QDResList* interfaces = listOf(description, "SPG_FILE.HTS_FILE_LIST");
  QStringList names;
  for (QDStData* c = child(); c; c = c->next()) {
    if (!isVirtualTester(c)) continue;
    auto* vt = static_cast<QDStNodeVirtualTester*>(c);
    if (instances) vt->controlInstance(instances);
    if (families) vt->controlFamily(families);
    if (scenarios) vt->controlScenario(scenarios);
    if (interfaces) vt->controlIncludeFiles(interfaces);
    names.append(vt->name());
  }
  return names;
}

// --- virtual testers ---

QDStNodeVirtualTester* QDStNodeSystemTestingScript::getVT(const QString& name) const {
  for (QDStData* c = child(); c; c = c->next())
    if (isVirtualTester(c) && c->name() == name) return static_cast<QDStNodeVirtualTester*>(c);
  return nullptr;
}

QStringList QDStNodeSystemTestingScript::virtualTesterNames() const {
  QStringList names;
  for (QDStData* c = child(); c; c = c->next())
    if (isVirtualTester(c)) names.append(c->name());
  return names;
}

QDStNodeVirtualTester* QDStNodeSystemTestingScript::appendVT(const QString& name) {
  QDStData* p = project();
  if (!p) return nullptr;
  QDStData* item = static_cast<QDStProject*>(p)->addFile(fileKey());
  auto* vt = new QDStNodeVirtualTester(item, this, last());
  vt->setRenameable(true);
  vt->setName(name);
  vt->setRenameable(false);
  addChild(vt, nullptr);
  return vt;
}

QDStNodeVirtualTester* QDStNodeSystemTestingScript::copyVT(const QString& source, const QString& name) {
  QDStNodeVirtualTester* original = getVT(source);
  if (!original) return nullptr;
  QDomDocument doc(this->name());
  if (!doc.setContent(original->toString())) {
    displayMessage(MessageConsole, tr("Unable to copy virtual tester", "Error Message Text"));
    return nullptr;
  }
  auto* copy = new QDStNodeVirtualTester(doc.documentElement(), 1, this, last());
  copy->setRenameable(true);
  copy->setName(name);
  copy->setRenameable(false);
  addChild(copy, nullptr);
  if (!copy->isValid()) {
    displayMessage(MessageConsole,
                   tr("Unable to initialize the virtual tester's copy", "Error Message Text"));
    delete copy;
    return nullptr;
  }
  return copy;
}

bool QDStNodeSystemTestingScript::removeVT(const QString& name) {
  QDStNodeVirtualTester* vt = getVT(name);
  if (!vt) return false;
  vt->remove();
  delete vt;
  return true;
}

void QDStNodeSystemTestingScript::testerConfiguration() {
  connect(this, &QDStNodeSystemTestingScript::tagUpdated, this, &QDStNodeSystemTestingScript::openTesterConfiguration);
  startTag();
}

void QDStNodeSystemTestingScript::openTesterConfiguration() {
  disconnect(this, &QDStNodeSystemTestingScript::tagUpdated, this,
             &QDStNodeSystemTestingScript::openTesterConfiguration);
  if (!m_taggedData) {
    critical(tr("Unable to open the virtual tester configuration dialog\n,because the test script analyse has failed."));
    return;
  }
  if (QDStUserInterface::current()->editVirtualTesters(this, m_taggedData, virtualTesterNames())) setModified(true);
}

// --- the scripts of the wizard ---

void QDStNodeSystemTestingScript::startGenerateNew(const QString& type, const QString& apiBaseName,
                                                   const QString& apiPath, const QStringList& apiTypes,
                                                   bool withInstance) {
  QString before = QDStPerlGen::stringStatement(QStringLiteral("GENERATENEWSCRIPT_TYPE"), type) +
                   QDStPerlGen::stringStatement(QStringLiteral("GENERATENEWSCRIPT_APIBN"), apiBaseName) +
                   QDStPerlGen::stringStatement(QStringLiteral("GENERATENEWSCRIPT_APIPATH"), apiPath) +
                   QDStPerlGen::numberStatement(QStringLiteral("GENERATENEWSCRIPT_WINSTANCE"), withInstance ? 1 : 0);
  if (!apiTypes.isEmpty())
    before += QDStPerlGen::stringStatement(QStringLiteral("GENERATENEWSCRIPT_USERAPI"), QStringLiteral("1")) +
              QDStPerlGen::listStatement(QStringLiteral("GENERATENEWSCRIPT_TYPEAPI_LIST"), apiTypes);
  runScript(QStringLiteral("StartSystemTesting.pl"), SLOT(generateNewTerminated()), before);
}

void QDStNodeSystemTestingScript::generateNewTerminated() {
  disconnect(this, SIGNAL(perlScriptTerminated()), this, SLOT(generateNewTerminated()));
  emit generateNew();
}

void QDStNodeSystemTestingScript::startAnalyseHeader() {
  runScript(QStringLiteral("typedefsList.pl"), SLOT(analyseHeaderTerminated()));
}

TypedefNodeList QDStNodeSystemTestingScript::readTypedefs(const QString& fileName) {
  TypedefNodeList list;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return list;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QStringList columns = in.readLine().split(u',', Qt::SkipEmptyParts);
    TypedefNode node;
    node.name = columns.value(0);
    node.info = columns.value(1);
    bool ok = false;
    const int n1 = columns.value(2).toInt(&ok);
    node.number1 = ok ? n1 : -1;
    const int n2 = columns.value(3).toInt(&ok);
    node.number2 = ok ? n2 : -1;
    list.append(node);
  }
  return list;
}

void QDStNodeSystemTestingScript::analyseHeaderTerminated() {
  disconnect(this, SIGNAL(perlScriptTerminated()), this, SLOT(analyseHeaderTerminated()));
  if (lastExecutionResult() == ExecFailed || lastExecutionResult() == ExecStopped) {
    critical(tr("%1\nAbnormally terminated header files analysis.\n").arg(name()));
    return;
  }
  const QString tags = QDir(directory()).absoluteFilePath(QStringLiteral("typedeftags"));
  if (!QFileInfo::exists(tags)) {
    critical(tr("%1\nNo analysis result\n").arg(name()));
    return;
  }
  emit analyseHeader(readTypedefs(tags));
}
