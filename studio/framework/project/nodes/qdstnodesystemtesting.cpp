// System-testing nodes: the deployment and its XML form, the build that
// tags the script first, the supervision run, the live follow of a run,
// and the deployment and rendezvous text of the Perl environment.
#include "project/nodes/qdstnodesystemtesting.h"

#include "projectfiles/qdstfile.h"
#include "project/nodes/qdstnodesystemtestingscript.h"
#include "project/nodes/qdstnodevirtualtester.h"
#include "project/qdstconfiguration.h"
#include "project/nodes/qdstnodexml.h"
#include "project/qdstdatafactory.h"
#include "project/qdstperlgen.h"
#include "project/qdstproject.h"
#include "project/qdsttrace.h"
#include "project/qdstui.h"
#include "toolkit/qdres.h"

#include <QDir>
#include <QDomElement>
#include <QRegExp>
#include <QTextStream>

namespace {

const QString g_icon = QStringLiteral("gravenel_xpm");

const bool g_registered = [] {
  registerNodeKind<QDStNodeSystemTesting>("system_testing");
  return true;
}();

const QString g_entryIndent(15, u' ');
const QString g_bracketIndent(13, u' ');
const QString g_closeIndent(10, u' ');

bool exactly(const QDStData* d, const char* className) { return qstrcmp(d->metaObject()->className(), className) == 0; }

// An attribute value of the deployment elements: the item escapes, and the
// double quote that would end the attribute.
QString attribute(const QString& text) {
  return QDStData::stringToXMLValue(text).replace(u'"', QLatin1String("&quot;"));
}

QString textAttribute(const QDomElement& e, const char* name, const QString& missing) {
  return e.hasAttribute(QString::fromLatin1(name)) ? QDStData::xmlValueToString(e.attribute(QString::fromLatin1(name)))
                                                   : missing;
}

int intAttribute(const QDomElement& e, const char* name, int missing) {
  return e.hasAttribute(QString::fromLatin1(name)) ? QDStData::xmlValueToInt(e.attribute(QString::fromLatin1(name)))
                                                   : missing;
}

// The entries of a group, or null.
QDRes* childrenOf(QDRes* e) { return e && e->toResGroup() ? e->toResGroup()->child() : nullptr; }

// A list of Perl literals of the files, one a line, closed by an empty item.
void writeFileList(QTextStream& stream, const char* name, const QStringList& files) {
  stream << '@' << name << "=(\n";
  for (const QString& f : files) stream << g_entryIndent << QDStPerlGen::quote(f) << ",\n";
  stream << g_entryIndent << "''\n" << g_closeIndent << ");\n";
}

}  // namespace

QDStNodeSystemTesting::QDStNodeSystemTesting(const QString& name, QDStData* parent, QDStData* after)
    : QDStNodeTest(name, g_icon, parent, after) {
  setPerlScriptAfterChildren(QStringLiteral("Gravenel.pl"));
}

QDStNodeSystemTesting::QDStNodeSystemTesting(const QDomElement& element, int version, QDStData* parent,
                                             QDStData* after)
    : QDStNodeTest(element.firstChildElement(), version, parent, after) {
  setIcon(g_icon);
  setPerlScriptAfterChildren(QStringLiteral("Gravenel.pl"));
  if (CHECK_TAG(element, QStringLiteral("system_testing"))) readDeployment(element);
}

QDStNodeSystemTesting::QDStNodeSystemTesting(QDRes* group, QDStData* parent, QDStData* after)
    : QDStNodeTest(group, parent, after) {
  setIcon(g_icon);
  setPerlScriptAfterChildren(QStringLiteral("Gravenel.pl"));
  readDeployment(group);
}

QDStNodeSystemTesting::~QDStNodeSystemTesting() {
  if (StudioInterface* studio = studioIFace()) studio->releaseTraceChannel(m_tdfChannel);
}

// --- the deployment ---

QList<QDStDeploymentData*> QDStNodeSystemTesting::getDepList() const {
  QList<QDStDeploymentData*> list;
  for (const auto& r : m_deployment) list.append(r.get());
  return list;
}

QDStDeploymentData* QDStNodeSystemTesting::getDepData(int index) const {
  return index >= 0 && size_t(index) < m_deployment.size() ? m_deployment[size_t(index)].get() : nullptr;
}

void QDStNodeSystemTesting::appendDepData(QDStDeploymentData* record) {
  if (record) m_deployment.emplace_back(record);
}

bool QDStNodeSystemTesting::removeDepData(QDStDeploymentData* record) {
  for (auto it = m_deployment.begin(); it != m_deployment.end(); ++it)
    if (it->get() == record) {
      m_deployment.erase(it);
      return true;
    }
  return false;
}

bool QDStNodeSystemTesting::removeDepData(int index) {
  if (index < 0 || size_t(index) >= m_deployment.size()) return false;
  m_deployment.erase(m_deployment.begin() + index);
  return true;
}

void QDStNodeSystemTesting::clearRdvList() { m_rendezvous.clear(); }

void QDStNodeSystemTesting::setRdvList(const QList<QDStRDVMember*>& members) {
  std::vector<std::unique_ptr<QDStRDVMember>> copies;
  for (const QDStRDVMember* m : members)
    if (m) copies.push_back(std::make_unique<QDStRDVMember>(*m));
  m_rendezvous = std::move(copies);
}

QList<QDStRDVMember*> QDStNodeSystemTesting::getRdvList() {
  updateRdvList();
  QList<QDStRDVMember*> list;
  for (const auto& m : m_rendezvous) list.append(m.get());
  return list;
}

void QDStNodeSystemTesting::updateRdvList() {
  QDStNodeSystemTestingScript* script = testScriptNode();
  QDRes* tagged = script ? script->getTaggedData() : nullptr;
  if (!tagged || !tagged->toResGroup()) return;
  std::vector<std::unique_ptr<QDStRDVMember>> old = std::move(m_rendezvous);
  m_rendezvous.clear();
  QDRes* list = tagged->search("SPG_FILE.RDV_LIST");
  for (QDRes* g = childrenOf(list); g && g->toResGroup(); g = g->next()) {
    QDRes* entries = childrenOf(g);
    QDRes* name = entries ? entries->search("RDV_NAME") : nullptr;
    QDRes* members = entries ? entries->search("MEMBERS_LIST") : nullptr;
    if (!name || !name->toResString() || !members || !members->toResList()) break;
    const QString n = name->toResString()->value();
    bool known = false;
    for (const auto& m : m_rendezvous) known = known || m->getName() == n;
    if (!known) m_rendezvous.push_back(std::make_unique<QDStRDVMember>(n, 0));
  }
  for (const auto& m : m_rendezvous)
    for (const auto& o : old)
      if (o->getName() == m->getName()) m->setNumber(o->getNumber());
}

QList<QDStNodeVirtualTester*> QDStNodeSystemTesting::getVTList() const {
  QList<QDStNodeVirtualTester*> list;
  if (QDStNodeSystemTestingScript* script = testScriptNode())
    for (QDStData* c = script->child(); c; c = c->next())
      if (exactly(c, "QDStNodeVirtualTester")) list.append(static_cast<QDStNodeVirtualTester*>(c));
  return list;
}

QDStNodeSystemTestingScript* QDStNodeSystemTesting::testScriptNode() const {
  for (QDStData* d : childrenOfClass("QDStNodeSystemTestingScript", true))
    if (!static_cast<QDStNode*>(d)->isUnSelected()) return static_cast<QDStNodeSystemTestingScript*>(d);
  return nullptr;
}

QString QDStNodeSystemTesting::testScriptFilename() const {
  const QList<QDStData*> scripts = childrenOfClass("QDStNodeTestScript", true);
  return scripts.isEmpty() ? QString() : static_cast<QDStNodeTestScript*>(scripts.first())->fileKey();
}

QDStNodeTestScript* QDStNodeSystemTesting::spvNode() const {
  for (QDStData* c = child(); c; c = c->next())
    if (auto* s = qobject_cast<QDStNodeTestScript*>(c); s && s->fileType() == QLatin1String("SPV")) return s;
  return nullptr;
}

bool QDStNodeSystemTesting::enableDeployment() const {
  QDStNodeSystemTestingScript* script = testScriptNode();
  if (!script) return false;
  QDStData* next = script->next();
  if (!next || !exactly(next, "QDStNodeTestScript")) return true;
  return static_cast<QDStNodeTestScript*>(next)->fileType() != QLatin1String("SPV");
}

bool QDStNodeSystemTesting::dynamicFollow() const {
  QDStConfiguration* conf = currentConfiguration();
  return conf && conf->property(QStringLiteral("st_dynfol")).toBool();
}

QStringList QDStNodeSystemTesting::fileFilters() {
  using F = QDStFile;
  return F::fileTypeFilter(F::SysTestScriptType) + F::fileTypeFilter(F::SupervisionScriptType) + F::fileTypeFilter(F::UnknownFileType);
}

bool QDStNodeSystemTesting::mustRebuilt() {
  QDStNode* spv = spvNode();
  for (QDStNode* c : children()) {
    if (c->inherits("QDStNodeUser") || c->isUnSelected() || c == spv || !c->mustRebuilt()) continue;
    qCWarning(lcModelTrace, "QDStData::mustRebuilt %s", qPrintable(name()));
    return executionFlag() & 0x3f;
  }
  return false;
}

// --- XML and old resource forms ---

void QDStNodeSystemTesting::write(QTextStream& stream, int indent) {
  indentXML(stream, indent);
  stream << "<system_testing>\n";
  QDStNodeTest::write(stream, indent + 1);
  indentXML(stream, indent + 1);
  stream << "<deployment_table>\n";
  for (const auto& r : m_deployment) {
    indentXML(stream, indent + 2);
    stream << "<deployment_data isActivated=\"" << boolToXMLValue(r->isActivated()) << "\" vtNodeName=\""
           << attribute(r->getVtNode()) << "\" instance=\"" << attribute(r->getInstance()) << "\" delay=\""
           << r->getDelay() << "\" number=\"" << r->getNumber() << "\" occId=\"" << r->getOccId() << "\" hostIp=\""
           << attribute(r->getHostIp()) << "\" portAgent=\"" << r->getPortAgent() << "\" startRoutine=\""
           << attribute(r->getStartRoutine()) << "\" />\n";
  }
  indentXML(stream, indent + 1);
  stream << "</deployment_table>\n";
  indentXML(stream, indent + 1);
  stream << "<rendezvous_list autogenerate=\"" << boolToXMLValue(m_rdvAuto) << "\" >\n";
  for (const auto& m : m_rendezvous) {
    indentXML(stream, indent + 2);
    stream << "<rendezvous name=\"" << attribute(m->getName()) << "\" number=\"" << m->getNumber() << "\" />\n";
  }
  indentXML(stream, indent + 1);
  stream << "</rendezvous_list>\n";
  indentXML(stream, indent + 1);
  stream << "<machine_list>\n";
  for (const QString& machine : m_machines) {
    indentXML(stream, indent + 2);
    stream << "<machine name=\"" << attribute(machine) << "\" />\n";
  }
  indentXML(stream, indent + 1);
  stream << "</machine_list>\n";
  indentXML(stream, indent);
  stream << "</system_testing>\n";
}

void QDStNodeSystemTesting::readDeployment(const QDomElement& element) {
  const QDomElement table = element.firstChildElement(QStringLiteral("deployment_table"));
  if (table.isNull()) return;
  for (QDomElement e = table.firstChildElement(); !e.isNull() && e.tagName() == QLatin1String("deployment_data");
       e = e.nextSiblingElement()) {
    auto record = std::make_unique<QDStDeploymentData>();
    record->activate(!e.hasAttribute(QStringLiteral("isActivated")) ||
                     xmlValueToBool(e.attribute(QStringLiteral("isActivated"))));
    record->setVtNode(textAttribute(e, "vtNodeName", QString()));
    record->setInstance(textAttribute(e, "instance", QString()));
    record->setDelay(intAttribute(e, "delay", 0));
    record->setNumber(intAttribute(e, "number", 1));
    record->setOccId(intAttribute(e, "occId", 0));
    record->setHostIp(textAttribute(e, "hostIp", QStringLiteral("127.0.0.1")));
    record->setPortAgent(intAttribute(e, "portAgent", 10000));
    record->setStartRoutine(textAttribute(e, "startRoutine", QString()));
    m_deployment.push_back(std::move(record));
  }
  const QDomElement rendezvous = element.firstChildElement(QStringLiteral("rendezvous_list"));
  if (rendezvous.isNull()) return;
  m_rdvAuto = !rendezvous.hasAttribute(QStringLiteral("autogenerate")) ||
              xmlValueToBool(rendezvous.attribute(QStringLiteral("autogenerate")));
  for (QDomElement e = rendezvous.firstChildElement(); !e.isNull() && e.tagName() == QLatin1String("rendezvous");
       e = e.nextSiblingElement()) {
    const QString name = textAttribute(e, "name", QString());
    if (!name.isEmpty()) m_rendezvous.push_back(std::make_unique<QDStRDVMember>(name, intAttribute(e, "number", 0)));
  }
  const QDomElement machines = element.firstChildElement(QStringLiteral("machine_list"));
  for (QDomElement e = machines.firstChildElement(); !e.isNull() && e.tagName() == QLatin1String("machine");
       e = e.nextSiblingElement()) {
    const QString name = textAttribute(e, "name", QString());
    if (!name.isEmpty()) m_machines.append(name);
  }
}

void QDStNodeSystemTesting::readDeployment(QDRes* group) {
  QDRes* first = childrenOf(group);
  if (!first) return;
  if (QDRes* list = first->search("deployment_data"); list && list->toResList()) {
    for (QDRes* inner = list->toResList()->child(); inner && inner->toResList(); inner = inner->next()) {
      auto record = std::make_unique<QDStDeploymentData>();
      int position = 0;
      for (QDRes* e = inner->toResList()->child(); e; e = e->next(), ++position) {
        QDResString* s = e->toResString();
        QDResInt* i = e->toResInt();
        switch (position) {
          case 0: if (QDResBoolean* b = e->toResBoolean()) record->activate(b->value()); break;
          case 1: if (s) record->setVtNode(s->value()); break;
          case 2: if (s) record->setInstance(s->value()); break;
          case 3: if (i) record->setDelay(i->value()); break;
          case 4: if (i) record->setNumber(i->value()); break;
          case 5: if (i) record->setOccId(i->value()); break;
          case 6: if (s) record->setHostIp(s->value()); break;
          case 7: if (i) record->setPortAgent(i->value()); break;
          case 8: if (s) record->setStartRoutine(s->value()); break;
          default: break;
        }
      }
      m_deployment.push_back(std::move(record));
    }
  }
  if (QDRes* b = first->search("rendezvous_auto"); b && b->toResBoolean()) m_rdvAuto = b->toResBoolean()->value();
  if (QDRes* list = first->search("rendezvous_list"); list && list->toResGroup()) {
    for (QDRes* g = list->toResGroup()->child(); g && g->toResGroup(); g = g->next()) {
      if (!g->isTag("rendezvous")) continue;
      QDRes* name = childrenOf(g);
      QDRes* number = name ? name->next() : nullptr;
      if (!number) continue;
      const QString n = name->toResString() && name->isTag("Name") ? name->toResString()->value() : QString();
      const int count = number->toResInt() && number->isTag("Number") ? number->toResInt()->value() : 0;
      m_rendezvous.push_back(std::make_unique<QDStRDVMember>(n, count));
    }
  }
  if (QDRes* list = first->search("machines"); list && list->toResList())
    for (QDRes* m = list->toResList()->child(); m && m->toResString(); m = m->next())
      m_machines.append(m->toResString()->value());
}

// --- the Perl environment ---

void QDStNodeSystemTesting::generateEnv(QTextStream& stream) {
  QDStNodeTest::generateEnv(stream);
  // A supervision run only post-processes the results of its testers.
  QDStNodeTestScript* supervision = nullptr;
  for (QDStData* c = child(); c; c = c->next())
    if (exactly(c, "QDStNodeTestScript") && static_cast<QDStNodeTestScript*>(c)->fileType() == QLatin1String("SPV"))
      supervision = static_cast<QDStNodeTestScript*>(c);
  if (supervision) {
    QStringList rio, tdc;
    outFileNames(QStringLiteral("RIO"), rio);
    outFileNames(QStringLiteral("TDC"), tdc);
    writeFileList(stream, "RIO_LIST", rio);
    writeFileList(stream, "TDC_LIST", tdc);
    stream << "$DVS_POSTPRO_ONLY=1;\n";
    return;
  }
  writeDeploymentEnv(stream);
  writeRendezvousEnv(stream);
}

void QDStNodeSystemTesting::writeDeploymentEnv(QTextStream& stream) {
  stream << "@VT_DEP_CONF=(\n";
  QDStNodeSystemTestingScript* script = testScriptNode();
  bool first = true;
  for (const auto& r : m_deployment) {
    if (!script) break;
    // A deactivated tester is not deployed, as it counts in no rendezvous.
    if (!r->isActivated()) continue;
    QDStNodeVirtualTester* vt = script->getVT(r->getVtNode());
    QDStConfiguration* conf = vt ? vt->currentConfiguration() : nullptr;
    if (!conf) continue;
    auto setting = [conf](const char* key) { return conf->property(QString::fromLatin1(key)).toString(); };
    const QString instance = r->getInstance();
    const bool all = instance == QLatin1String("<All>") || instance == QLatin1String("<all>");
    if (!first) stream << ",\n";
    first = false;
    stream << g_bracketIndent << "[\n";
    for (const QString& value : {QDStPerlGen::quote(r->getVtNode()), QDStPerlGen::quote(all ? QString() : instance),
                                 QString::number(r->getDelay()), QString::number(r->getNumber()),
                                 QString::number(r->getOccId()), QDStPerlGen::quote(r->getHostIp()),
                                 QString::number(r->getPortAgent()), QDStPerlGen::quote(setting("ge_host_workdir")),
                                 QDStPerlGen::quote(setting("intdir")), QDStPerlGen::quote(setting("outdir"))})
      stream << g_entryIndent << value << ",\n";
    stream << g_entryIndent << QDStPerlGen::quote(r->getStartRoutine()) << '\n' << g_bracketIndent << ']';
  }
  stream << "\n);\n";
}

void QDStNodeSystemTesting::writeRendezvousEnv(QTextStream& stream) {
  if (m_rdvAuto) {
    updateRdvList();
    QDStNodeSystemTestingScript* script = testScriptNode();
    QDRes* tagged = script ? script->getTaggedData() : nullptr;
    if (!tagged || !tagged->toResGroup()) return;
    QDRes* list = tagged->search("SPG_FILE.RDV_LIST");
    const QList<QDStNodeVirtualTester*> testers = getVTList();
    for (const auto& member : m_rendezvous) {
      QStringList scenarios, instances;
      for (QDRes* g = childrenOf(list); g && g->toResGroup(); g = g->next()) {
        QDRes* entries = childrenOf(g);
        QDRes* name = entries ? entries->search("RDV_NAME") : nullptr;
        if (!name || !name->toResString()) break;
        if (name->toResString()->value() != member->getName()) continue;
        // Every scenario the rendezvous is met in counts, whether a group
        // names one (a string) or several (a list).
        if (QDRes* s = entries->search("SCENARIO")) {
          if (s->toResString())
            scenarios.append(s->toResString()->value());
          else if (s->toResList())
            for (QDRes* e = s->toResList()->child(); e && e->toResString(); e = e->next())
              scenarios.append(e->toResString()->value());
        }
        if (QDRes* m = entries->search("MEMBERS_LIST"); m && m->toResList())
          for (QDRes* e = m->toResList()->child(); e && e->toResString(); e = e->next())
            instances.append(e->toResString()->value());
      }
      int total = 0;
      for (const auto& r : m_deployment) {
        if (!r->isActivated()) continue;
        QStringList cases;
        for (QDStNodeVirtualTester* vt : testers)
          if (vt->name() == r->getVtNode()) {
            cases = vt->selectedCases();
            break;
          }
        if (r->getInstance().isEmpty() || !instances.contains(r->getInstance())) continue;
        bool inScenario = false;
        for (const QString& s : scenarios) inScenario = inScenario || cases.contains(s);
        if (inScenario) total += r->getNumber();
      }
      member->setNumber(total);
    }
  }
  stream << "@VT_RDV_CONF=(\n";
  // Entries are separated by commas, whichever rendezvous were left out between them.
  bool written = false;
  for (const auto& member : m_rendezvous) {
    if (member->getNumber() == 0) continue;
    if (written) stream << ",\n";
    written = true;
    stream << g_bracketIndent << "[\n"
           << g_entryIndent << QDStPerlGen::quote(member->getName()) << ",\n"
           << g_entryIndent << member->getNumber() << ",\n"
           << g_bracketIndent << "]\n";
  }
  stream << "\n);\n";
}

// --- build and execution ---

void QDStNodeSystemTesting::buildFirstChild() {
  QDStNodeSystemTestingScript* script = testScriptNode();
  if (!script) {
    displayMessage(BuildConsole, tr("Unable to find PTS script node\nBuild by passed.\n", "Error Message Build"));
    abortBuildExecute();
    return;
  }
  if (script->getTaggedData()) {
    QDStNodeTest::buildFirstChild();
    return;
  }
  connect(script, &QDStNodeSystemTestingScript::tagUpdated, this, &QDStNodeSystemTesting::ptsAnalyseTerminated);
  script->startTag();
}

void QDStNodeSystemTesting::ptsAnalyseTerminated() {
  QDStNodeSystemTestingScript* script = qobject_cast<QDStNodeSystemTestingScript*>(sender());
  if (script) disconnect(script, &QDStNodeSystemTestingScript::tagUpdated, this, &QDStNodeSystemTesting::ptsAnalyseTerminated);
  if (script && script->getTaggedData()) {
    QDStNodeTest::buildFirstChild();
    return;
  }
  displayMessage(BuildConsole, tr("Unable to analyze the script file: %1\n",
                                  "Error Message Build, %1 is the test script name")
                                   .arg(script ? script->fileKey() : testScriptFilename()));
  setLastExecutionResult(ExecFailed);
  abortBuildExecute();
}

void QDStNodeSystemTesting::executeFirstChild() {
  qCWarning(lcModelTrace, "QDStNodeSystemTesting::executeFirstChild [%s]", qPrintable(name()));
  QDStNodeTestScript* spv = spvNode();
  if (spv && spv->isSelected()) {
    connect(spv, &QDStNode::buildExecuteFinished, this, &QDStNodeSystemTesting::spvExecutionTerminated);
    spv->executeSPV();
    return;
  }
  if ((executionFlag() & 0x3f) && !execDynamicFollow()) {
    abortBuildExecute();
    return;
  }
  QDStNodeTest::executeFirstChild();
}

void QDStNodeSystemTesting::spvExecutionTerminated() {
  qCWarning(lcModelTrace, "QDStNodeSystemTesting::spvExecutionTerminated [%s]", qPrintable(name()));
  QDStNodeTestScript* spv = spvNode();
  if (spv) disconnect(spv, &QDStNode::buildExecuteFinished, this, &QDStNodeSystemTesting::spvExecutionTerminated);
  if (!spv || spv->lastExecutionResult() == ExecFailed || spv->lastExecutionResult() == ExecStopped) {
    abortBuildExecute();
    return;
  }
  QDStConfiguration* conf = currentConfiguration();
  const QString key = QStringLiteral("executionFlag");
  const int flags = executionFlag();
  const bool own = conf && conf->hasProperty(key);
  readLogFile();
  // The node's own step only post-processes what the supervision run left.
  if (conf) conf->setProperty(key, flags & ~ExecuteStage);
  QDStNodeTest::executeAfterChildren();
  if (conf) {
    if (own)
      conf->setProperty(key, flags);
    else
      conf->unsetProperty(key);
  }
}

bool QDStNodeSystemTesting::execDynamicFollow() {
  if (!dynamicFollow()) return true;
  StudioInterface* studio = studioIFace();
  if (!studio) return false;
  studio->releaseTraceChannel(m_tdfChannel);
  QObject* channel = studio->allocateTraceChannel(m_tdfChannel);
  if (!channel) {
    m_tdfChannel = -1;
    displayMessage(MessageConsole,
                   tr("Error: No TDF channel available for dynamic sequence diagram.\n", "Error Message Text"));
    return false;
  }
  if (!dynamicFollow()) {
    displayMessage(MessageConsole,
                   tr("Dynamic Follow Mode desactivated, a sequence diagram window can't open.\n", "Error Message Text"));
    return false;
  }
  QStringList staticTraces;
  outFileNames(QStringLiteral("TSD"), staticTraces);
  QDStUserInterface* ui = QDStUserInterface::current();
  if (staticTraces.isEmpty()) {
    ui->message(QDStUserInterface::Critical, tr("UML/SD Viewer", "Message Box Critical Title"),
                tr("Cannot view dynamic sequence diagram. \nNo static (.tsf) file generated.",
                   "Message Box Critical Text"),
                !QDStProject::modeBatch());
    return false;
  }
  delete m_followViewer.data();
  QUnknownInterface* iface = nullptr;
  studio->queryFeatureInterface(QStringLiteral("Tracer"), QDStInterfaceId::viewer, &iface);
  auto* plugin = dynamic_cast<QDStViewerPlugin*>(iface);
  QObject* window = plugin ? ui->createViewerWindow(plugin, staticTraces, true) : nullptr;
  if (iface) iface->release();
  if (!window) return false;
  m_followViewer = window;
  studio->connectTraceChannel(channel, window, SLOT(streamCharReceived(const char*)));
  const QStringList none;
  ui->setViewerNode(window, viewerNodeData());
  ui->setViewerFiles(window, staticTraces, &none, 4);
  ui->setViewerMode(window, 4);
  ui->addViewerWindow(window);
  ui->focusViewerWindow(window);
  return true;
}

// --- the deployment dialogs and the deployment script ---

void QDStNodeSystemTesting::deploymentConfiguration() {
  QDStNodeSystemTestingScript* script = testScriptNode();
  if (!script) return;
  connect(script, &QDStNodeSystemTestingScript::tagUpdated, this, &QDStNodeSystemTesting::openDeploymentDialog);
  script->startTag();
}

void QDStNodeSystemTesting::openDeploymentDialog() {
  QDStNodeSystemTestingScript* script = testScriptNode();
  if (auto* sending = qobject_cast<QDStNodeSystemTestingScript*>(sender())) script = sending;
  if (script)
    disconnect(script, &QDStNodeSystemTestingScript::tagUpdated, this, &QDStNodeSystemTesting::openDeploymentDialog);
  QDStUserInterface* ui = QDStUserInterface::current();
  if (!script || !script->getTaggedData()) {
    ui->message(QDStUserInterface::Critical, caption(),
                tr("Unable to open the deployment configuration dialog\n,because the test script analyse has failed."),
                !QDStProject::modeBatch());
    return;
  }
  QList<QDStData*> testers;
  for (QDStNodeVirtualTester* vt : getVTList()) testers.append(vt);
  ui->editDeployment(this, script->getTaggedData(), testers);
}

void QDStNodeSystemTesting::deploymentScript() {
  QDStData* p = project();
  if (!p) return;
  QDStUserInterface* ui = QDStUserInterface::current();
  QString name = ui->askText(tr("Generate Deployment Script", "Input Dialog Title"),
                             tr("Enter the name of the script:", "Input Dialog Text"));
  if (name.isEmpty()) return;
  if (!QRegExp(QStringLiteral("*.spv"), Qt::CaseInsensitive, QRegExp::Wildcard).exactMatch(name))
    name += QStringLiteral(".spv");
  const QString path = p->directory() + QDir::separator() + name;
  QTextStream stream;
  if (!createEnvironmentFile(stream)) return;
  generateEnv(stream);
  stream << "$DVS_GENERATE_DEP=1;\n" << QDStPerlGen::stringStatement(QStringLiteral("DVS_GENERATED_SPV"), path);
  executePerlScript(QStringLiteral("Gravenel.pl"), directory(), &stream, false, BuildConsole, nullptr);
  if (lastExecutionResult() == ExecFailed || lastExecutionResult() == ExecStopped) {
    ui->message(QDStUserInterface::Critical, tr("Generate Deployment Script", "Message Box Critical Title"),
                tr("Cannot generate script.", "Message Box Critical Text"), !QDStProject::modeBatch());
    return;
  }
  if (QDStData* item = static_cast<QDStProject*>(p)->addFile(path)) {
    auto* script = new QDStNodeTestScript(item, this, last());
    addChild(script, nullptr);
  }
}
