// Buildable nodes: state, configurations, output files and the studio log,
// XML form and properties, editing commands, and the build, execute and
// clean chain.
#include "project/qdstnode.h"

#include "project/nodes/qdstnodesource.h"
#include "project/nodes/qdstnodesystemtestingscript.h"
#include "project/nodes/qdstnodeunittestingscript.h"
#include "project/qdstconfiguration.h"
#include "project/qdstdatafactory.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "project/qdsttrace.h"
#include "project/qdstui.h"
#include "projectfiles/qdsttargetpackage.h"
#include "projectfiles/qdstfile.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdres.h"

#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QTextStream>

bool QDStNode::doneConnected = false;

namespace {
const QValidator* g_nameValidator = nullptr;

QString canonicalDirectory(const QString& path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return canonical.isEmpty() ? QString() : canonical + u'/';
}
}  // namespace

void QDStNode::setNameValidator(const QValidator* validator) { g_nameValidator = validator; }

// --- construction ---

QDStNode::QDStNode(const QString& name, const QString& icon, QDStData* parent, QDStData* after)
    : QDStData(name, icon, parent, after) {
  m_state = int(IncludeForBuild);
  m_background = false;
  connectConfigurations();
}

QDStNode::QDStNode(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStData(element.firstChildElement(), version, parent, after) {
  init(element, version);
}

QDStNode::QDStNode(QDRes* group, QDStData* parent, QDStData* after) : QDStData(group, parent, after) { init(group); }

QDStNode::~QDStNode() { removeAllConfigurations(); }

QDStNode* QDStNode::toNode(QDStData* item) { return qobject_cast<QDStNode*>(item); }

QList<QDStNode*> QDStNode::children() const {
  QList<QDStNode*> list;
  for (QDStData* c = child(); c; c = c->next())
    if (QDStNode* n = toNode(c)) list.append(n);
  return list;
}

QDStNode* QDStNode::buildExecuteChildNode() const {
  if (!m_buildExecuteList || m_current < 0 || m_current >= m_buildExecuteList->size()) return nullptr;
  return m_buildExecuteList->at(m_current);
}

void QDStNode::setState(State state) {
  m_state = int(state);
  emit stateChanged(state);
}

bool QDStNode::mustRebuilt() {
  if (m_forceRebuild) return true;
  for (QDStNode* c : children()) {
    if (c->inherits("QDStNodeUser") || c->isUnSelected()) continue;
    if (c->mustRebuilt()) {
      qCWarning(lcModelTrace, "QDStData::mustRebuilt %s", qPrintable(c->name()));
      return true;
    }
  }
  return false;
}

// --- configurations ---

QDStConfiguration* QDStNode::currentConfiguration() const {
  if (QDStConfiguration* c = m_configurations.value(m_currentConfigurationName, nullptr)) return c;
  if (m_configurations.isEmpty()) return nullptr;
  qCWarning(lcModelTrace, "ERROR : configuration #0 has been taken by default");
  return m_configurations.first();
}

void QDStNode::setCurrentConfiguration(const QString& name) {
  if (!m_configurations.contains(name)) return;
  m_currentConfigurationName = name;
  emit configurationChanged(name);
  for (QDStNode* c : children()) c->setCurrentConfiguration(name);
}

void QDStNode::changeCurrentConfiguration(const QString& name) {
  setCurrentConfiguration(name);
  setModified(true);
}

QDStConfiguration* QDStNode::addConfiguration(const QString& name) {
  if (QDStConfiguration* existing = m_configurations.value(name, nullptr)) return existing;
  auto* conf = new QDStConfiguration(name, this);
  m_configurations.insert(name, conf);
  emit configurationAdded(name);
  for (QDStNode* c : children()) c->addConfiguration(name);
  setModified(true);
  return conf;
}

QDStConfiguration* QDStNode::dupConfiguration(const QString& from, const QString& to) {
  QDStConfiguration* source = m_configurations.value(from, nullptr);
  if (!source) return nullptr;
  auto* conf = new QDStConfiguration(to, this);
  *conf = *source;
  conf->setName(to);
  delete m_configurations.value(to, nullptr);
  m_configurations.insert(to, conf);
  emit configurationAdded(to);
  for (QDStNode* c : children()) c->dupConfiguration(from, to);
  setModified(true);
  return conf;
}

void QDStNode::removeConfiguration(const QString& name) {
  if (!m_configurations.contains(name)) return;
  emit configurationWillBeRemoved(name);
  QDStConfiguration* conf = m_configurations.take(name);
  emit configurationRemoved(name);
  delete conf;
  for (QDStNode* c : children()) c->removeConfiguration(name);
  setModified(true);
}

void QDStNode::removeAllConfigurations() {
  qDeleteAll(m_configurations);
  m_configurations.clear();
}

void QDStNode::connectConfigurations() {
  if (QDStNode* p = toNode(parent())) {
    m_currentConfigurationName = p->m_currentConfigurationName;
    for (auto it = p->m_configurations.cbegin(); it != p->m_configurations.cend(); ++it)
      if (!m_configurations.contains(it.key())) m_configurations.insert(it.key(), new QDStConfiguration(it.key(), this));
  }
  for (QDStNode* c : children()) c->connectConfigurations();
}

QDStConfiguration* QDStNode::inheritConfiguration(const QDStConfiguration* configuration) const {
  if (!configuration) return nullptr;
  for (auto it = m_configurations.cbegin(); it != m_configurations.cend(); ++it) {
    if (it.value() != configuration) continue;
    QDStNode* p = toNode(parent());
    return p ? p->configuration(it.key()) : nullptr;
  }
  return nullptr;
}

int QDStNode::executionFlag() const {
  QDStConfiguration* conf = currentConfiguration();
  return conf ? conf->property(QStringLiteral("executionFlag")).toInt() : 0;
}

QStringList QDStNode::getTDPnames() {
  QStringList names;
  if (QDStTargetPackageList* installed = QDStTargetPackageList::installTargetPackages())
    for (QDStTargetPackage* p : *installed) names.append(p->name());
  return names;
}

bool QDStNode::getTDP(const QString& name, QDStTargetPackage& package) {
  if (QDStTargetPackageList* installed = QDStTargetPackageList::installTargetPackages())
    for (QDStTargetPackage* p : *installed)
      if (p->name() == name) {
        package = *p;
        return true;
      }
  return false;
}

void QDStNode::setTDP(const QDStTargetPackage& package) {
  if (QDStConfiguration* conf = currentConfiguration()) conf->init(&package);
}

QString QDStNode::getcurrentTDP() const {
  QDStConfiguration* conf = currentConfiguration();
  return conf ? conf->property(QStringLiteral("targetName")).toString() : QString();
}

template <typename Step>
void QDStNode::withExecutionFlag(int flags, Step step) {
  QDStConfiguration* conf = currentConfiguration();
  if (!conf) {
    step();
    return;
  }
  const QString key = QStringLiteral("executionFlag");
  const bool own = conf->hasProperty(key);
  const QVariant old = own ? conf->property(key) : QVariant();
  conf->setProperty(key, flags);
  step();
  if (own)
    conf->setProperty(key, old.toInt());
  else
    conf->unsetProperty(key);
}

// --- output files ---

QString QDStNode::outFileNameKey(const QString& kind) const {
  const QString name = m_currentConfigurationName.toUpper();
  quint32 h = 0x4A4A4A4Au;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const quint32 code = name[i].unicode() <= 255 ? name[i].unicode() : 0;
    h ^= code << (8 * (i % 4));
  }
  return QString::number(h) + u'_' + kind.toUpper();
}

void QDStNode::addOutFileName(const QString& kind, const QString& file) {
  QStringList& list = m_outFileNameTable[outFileNameKey(kind)];
  const QString relative = determineRelativePathFile(file);
  if (!list.contains(relative)) list.append(relative);
}

void QDStNode::addOutFileName(const QString& kind, const QStringList& files) {
  for (const QString& f : files) addOutFileName(kind, f);
}

void QDStNode::outFileNames(const QString& kind, QStringList& files) {
  if (!provideReports()) return;
  for (const QString& f : m_outFileNameTable.value(outFileNameKey(kind))) {
    const QString absolute = determineAbsolutePathFile(f);
    if (!files.contains(absolute)) files.append(absolute);
  }
  for (QDStNode* c : children()) c->outFileNames(kind, files);
}

bool QDStNode::testsPassed(QStringList* failures) const {
  bool passed = true;
  QList<QDStData*> nodes = childrenOfClass("QDStNode", true);
  nodes.prepend(const_cast<QDStNode*>(this));
  for (QDStData* item : nodes) {
    QDStNode* n = toNode(item);
    if (!n) continue;
    const auto& table = n->outFileNameMap();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
      if (it.key().section(u'_', 1) != QLatin1String("ROD")) continue;
      for (const QString& name : it.value()) {
        QFile file(QDir::cleanPath(QDir(n->directory()).absoluteFilePath(name)));
        if (!file.open(QIODevice::ReadOnly)) continue;
        // The global part of report data: "TI" counts the incorrect tests, "AS" marks a stopped run.
        bool global = false;
        while (!file.atEnd()) {
          const QByteArray line = file.readLine().trimmed();
          if (line.startsWith("BG")) global = true;
          const bool stopped = line.startsWith("AS");
          const bool incorrect = global && line.startsWith("TI ") && line.mid(3).trimmed().toInt() > 0;
          if (!stopped && !incorrect) continue;
          passed = false;
          if (failures)
            failures->append(QStringLiteral("%1: %2").arg(
                QDir::toNativeSeparators(file.fileName()),
                stopped ? tr("the test run stopped")
                        : tr("%1 test(s) incorrect").arg(QString::fromLatin1(line.mid(3).trimmed()))));
          break;
        }
      }
    }
  }
  return passed;
}

QString QDStNode::outFileName(const QString& kind) {
  if (!provideReports()) return QString();
  const QStringList own = m_outFileNameTable.value(outFileNameKey(kind));
  if (!own.isEmpty()) return determineAbsolutePathFile(own.first());
  for (QDStNode* c : children()) {
    const QString f = c->outFileName(kind);
    if (!f.isEmpty()) return determineAbsolutePathFile(f);
  }
  return QString();
}

bool QDStNode::outFileNameContains(const QString& kind) { return m_outFileNameTable.contains(outFileNameKey(kind)); }

void QDStNode::outFileNamesOutOf(const QString& kind, QStringList& files) {
  const QString prefix = outFileNameKey(QString());
  const QString own = outFileNameKey(kind);
  for (auto it = m_outFileNameTable.cbegin(); it != m_outFileNameTable.cend(); ++it)
    if (it.key().startsWith(prefix) && it.key() != own) files.append(it.value());
}

void QDStNode::listOutFileNames(QStringList& files) {
  if (!provideReports()) return;
  const QString prefix = outFileNameKey(QString());
  const QString dum = outFileNameKey(QStringLiteral("DUM"));
  for (auto it = m_outFileNameTable.cbegin(); it != m_outFileNameTable.cend(); ++it) {
    if (!it.key().startsWith(prefix) || it.key() == dum) continue;
    for (const QString& f : it.value()) {
      const QString absolute = determineAbsolutePathFile(f);
      if (!files.contains(absolute)) files.append(absolute);
    }
  }
  for (QDStNode* c : children()) c->listOutFileNames(files);
}

void QDStNode::outFileNameForViewer(const QString& feature, QStringList& files, QUnknownInterface** viewer) {
  StudioInterface* studio = studioIFace();
  if (!studio) return;
  QUnknownInterface* iface = nullptr;
  studio->queryFeatureInterface(feature, QDStInterfaceId::viewer, &iface);
  if (viewer) *viewer = iface;
  auto* plugin = dynamic_cast<QDStViewerPlugin*>(iface);
  if (plugin) {
    QStringList mine;
    listOutFileNames(mine);
    bool found = false;
    for (const QString& group : plugin->accept()) {
      files.clear();
      bool all = true;
      for (const QString& pattern : group.split(u';')) {
        if (pattern.isEmpty()) continue;
        const QRegExp re(pattern, Qt::CaseInsensitive, QRegExp::Wildcard);
        bool matched = false;
        for (const QString& f : mine)
          if (re.indexIn(f) != -1) {
            files.append(f);
            matched = true;
          }
        all = all && matched;
      }
      if (!files.isEmpty() && all) {
        found = true;
        break;
      }
    }
    if (!found) files.clear();
  }
  if (!viewer && iface) iface->release();
}

void QDStNode::deleteOutFileNames() {
  // Only files the node's runs wrote are deleted: regular files inside its
  // intermediate or output directory, whatever else the log may have named.
  QStringList roots;
  if (QDStConfiguration* conf = currentConfiguration())
    for (const char* key : {"intdir", "outdir"}) {
      const QString dir = conf->property(QString::fromLatin1(key)).toString();
      if (dir.isEmpty()) continue;
      const QString canonical = canonicalDirectory(determineAbsolutePathFile(dir));
      if (!canonical.isEmpty()) roots.append(canonical);
    }
  const QString prefix = outFileNameKey(QString());
  for (auto it = m_outFileNameTable.cbegin(); it != m_outFileNameTable.cend(); ++it) {
    if (!it.key().startsWith(prefix)) continue;
    for (const QString& f : it.value()) {
      const QFileInfo info(determineAbsolutePathFile(f));
      if (!info.isFile() || info.isSymLink()) continue;
      const QString canonical = info.canonicalFilePath();
      for (const QString& root : roots)
        if (canonical.startsWith(root)) {
          QFile::remove(canonical);
          break;
        }
    }
  }
  m_outFileNameTable.clear();
  for (QDStNode* c : children()) c->deleteOutFileNames();
  setModified(true);
}

QString QDStNode::logFilename() const {
  return directory() + QDir::separator() + QStringLiteral("intermediates_files") + QString::number(quid()) +
         QStringLiteral(".log");
}

void QDStNode::readLogFile() {
  QFile log(logFilename());
  if (!log.open(QIODevice::ReadOnly | QIODevice::Text)) {
    qCWarning(lcModelTrace, "cannot open file %s", qPrintable(log.fileName()));
    return;
  }
  // Whole lines, however long: a path is never cut in two.
  while (!log.atEnd()) {
    QByteArray line = log.readLine();
    if (line.isEmpty() && log.error() != QFileDevice::NoError) {
      QDStUserInterface::current()->message(QDStUserInterface::Critical, caption(),
                                            tr("An error occured when trying to read log file %1").arg(log.fileName()),
                                            !QDStProject::modeBatch());
      break;
    }
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    const QString text = QString::fromLocal8Bit(line);
    const QString kind = text.left(3);
    const QString path = text.mid(4);
    if (path.isEmpty()) continue;
    addOutFileName(kind, QDFileUtil::longPath(path));
  }
  log.close();
  setModified(true);
  log.remove();
}

QString QDStNode::resultFile(const char* key, const char* extension, const char* fallback, bool anyAncestor) const {
  QDStConfiguration* conf = currentConfiguration();
  if (!conf) return QString::fromLatin1(fallback);
  QString file = conf->property(QString::fromLatin1(key)).toString();
  if (file == QLatin1String("<default>")) {
    QDStData* p = parent();
    const bool underTest = anyAncestor ? parentOfClass("QDStNodeTest") != nullptr : (p && p->inherits("QDStNodeTest"));
    const QString base = underTest && p ? p->name() : name();
    file = conf->property(QStringLiteral("outdir")).toString() + QDir::separator() + QDFileUtil::generateFilename(base);
  }
  const QString ext = QString::fromLatin1(extension);
  if (QFileInfo(file).suffix() != ext) file += u'.' + ext;
  return determineAbsolutePathFile(file);
}

QString QDStNode::tdfFile() const { return resultFile("dvt_tdf_name", "tdf", "tracer.tdf", true); }
QString QDStNode::tioFile() const { return resultFile("dvc_tio_name", "tio", "dravocov.tio", true); }
QString QDStNode::tmfFile() const { return resultFile("dvp_tmf_name", "tmf", "scourellt.tmf", false); }
QString QDStNode::tzfFile() const { return resultFile("dvq_tzf_name", "tzf", "tallornlt.tzf", false); }

// --- XML ---

void QDStNode::write(QTextStream& stream, int indent) {
  indentXML(stream, indent);
  stream << "<node>\n";
  QDStData::write(stream, indent + 1);
  toStream(stream, QStringLiteral("current_configuration"), stringToXMLValue(m_currentConfigurationName), indent + 1);
  toStream(stream, QStringLiteral("state"), intToXMLValue(m_state.value()), indent + 1);
  toStream(stream, QStringLiteral("background"), boolToXMLValue(m_background.value()), indent + 1);
  if (!m_outFileNameTable.isEmpty()) {
    indentXML(stream, indent + 1);
    stream << "<outfilename_list>\n";
    for (auto it = m_outFileNameTable.cbegin(); it != m_outFileNameTable.cend(); ++it) {
      if (it.value().isEmpty()) continue;
      indentXML(stream, indent + 2);
      stream << "<outfilename>\n";
      toStream(stream, QStringLiteral("filetype"), stringToXMLValue(it.key()), indent + 3);
      toStream(stream, QStringLiteral("filepath"), stringListToXMLValue(it.value()), indent + 3);
      indentXML(stream, indent + 2);
      stream << "</outfilename>\n";
    }
    indentXML(stream, indent + 1);
    stream << "</outfilename_list>\n";
  }
  if (!m_perlScriptBeforeChildren.isEmpty())
    toStream(stream, QStringLiteral("perlscript_before_child"), stringToXMLValue(m_perlScriptBeforeChildren), indent + 1);
  if (!m_perlScriptAfterChildren.isEmpty())
    toStream(stream, QStringLiteral("perlscript_after_child"), stringToXMLValue(m_perlScriptAfterChildren), indent + 1);
  indentXML(stream, indent + 1);
  stream << "<configuration_list>\n";
  for (QDStConfiguration* conf : m_configurations) conf->write(stream, indent + 2);
  indentXML(stream, indent + 1);
  stream << "</configuration_list>\n";
  indentXML(stream, indent);
  stream << "</node>\n";
}

void QDStNode::init(const QDomElement& element, int version) {
  if (!CHECK_TAG(element, QStringLiteral("node"))) return;
  const QDomElement first = element.firstChildElement();
  for (QDomElement e = first.nextSiblingElement(); !e.isNull(); e = e.nextSiblingElement()) {
    const QString tag = e.tagName();
    if (tag == QLatin1String("current_configuration")) {
      m_currentConfigurationName = xmlValueToString(e.text());
    } else if (tag == QLatin1String("checked")) {
      m_state = xmlValueToBool(e.text()) ? int(ExcludeForBuild) : int(IncludeForBuild);
    } else if (tag == QLatin1String("state")) {
      m_state = xmlValueToInt(e.text());
    } else if (tag == QLatin1String("background")) {
      m_background = xmlValueToBool(e.text());
    } else if (tag == QLatin1String("outfilename_list")) {
      for (QDomElement o = e.firstChildElement(QStringLiteral("outfilename")); !o.isNull();
           o = o.nextSiblingElement(QStringLiteral("outfilename"))) {
        const QDomElement type = o.firstChildElement();
        if (type.tagName() != QLatin1String("filetype")) continue;
        const QDomElement path = type.nextSiblingElement();
        if (path.tagName() != QLatin1String("filepath")) continue;
        m_outFileNameTable.insert(xmlValueToString(type.text()), xmlValueToStringList(path.text()));
      }
    } else if (tag == QLatin1String("perlscript_before_child")) {
      m_perlScriptBeforeChildren = xmlValueToString(e.text());
    } else if (tag == QLatin1String("perlscript_after_child")) {
      m_perlScriptAfterChildren = xmlValueToString(e.text());
    } else if (tag == QLatin1String("configuration_list")) {
      removeAllConfigurations();
      for (QDomElement c = e.firstChildElement(QStringLiteral("configuration")); !c.isNull();
           c = c.nextSiblingElement(QStringLiteral("configuration"))) {
        auto* conf = new QDStConfiguration(QString(), this);
        conf->init(c, version);
        const QString name = conf->name();
        delete m_configurations.value(name, nullptr);
        m_configurations.insert(name, conf);
      }
    } else {
      displayMessage(MessageConsole, tr("Element unknown in node : %1").arg(tag));
    }
  }
}

void QDStNode::init(QDRes* group) {
  QDResGroup* g = group ? group->toResGroup() : nullptr;
  if (!g || !g->child()) return;
  QDRes* first = g->child();
  QDRes* confs = first->search("configurations");
  if (!confs || !confs->toResGroup()) return;
  removeAllConfigurations();
  for (QDRes* c = confs->toResGroup()->child(); c; c = c->next()) {
    if (!c->toResGroup()) continue;
    auto* conf = new QDStConfiguration(QString::fromLatin1(c->tag()), this);
    conf->init(c);
    const QString name = conf->name();
    delete m_configurations.value(name, nullptr);
    m_configurations.insert(name, conf);
  }
  if (QDRes* a = first->search("activate_configuration"); a && a->toResString())
    m_currentConfigurationName = a->toResString()->value();
  if (QDRes* c = first->search("checked"); c && c->toResBoolean())
    m_state = c->toResBoolean()->value() ? int(ExcludeForBuild) : int(IncludeForBuild);
  if (QDRes* b = first->search("background"); b && b->toResBoolean()) m_background = b->toResBoolean()->value();
  if (QDRes* o = first->search("_outFilenames"); o && o->toResGroup()) {
    m_outFileNameTable.clear();
    for (QDRes* e = o->toResGroup()->child(); e; e = e->next())
      if (e->toResString() && !e->toResString()->value().isNull())
        m_outFileNameTable[QString::fromLatin1(e->tag())].append(e->toResString()->value());
  }
}

// --- properties ---

QDPropertyGroup* QDStNode::propertyGroup() {
  QDPropertyGroup* group = QDStData::propertyGroup();
  if (QDProperty* name = group->property(QStringLiteral("name"))) name->setValidator(g_nameValidator);
  auto* state = new QDPropertyAttrComboInt(QStringLiteral("state"), &m_state);
  state->setName(tr("Build State"));
  state->insertItem(tr("Include for build"), IncludeForBuild);
  state->insertItem(tr("Exclude for build"), ExcludeForBuild);
  state->insertItem(tr("Provide Report Files Only"), ReportFilesOnly);
  auto* background = new QDPropertyAttrYesNo(QStringLiteral("backMode"), &m_background);
  background->setName(tr("Execute in background"));
  group->addChild(state);
  group->addChild(background);
  return group;
}

void QDStNode::propertyModified(QDProperty* property) {
  if (property && property->tag() == QLatin1String("state")) {
    setState(State(property->value().toInt()));
    setModified(true);
    return;
  }
  QDStData::propertyModified(property);
}

// --- editing commands ---

QStringList QDStNode::fileFilters() {
  QStringList filters;
  const unsigned language = currentConfiguration() ? currentConfiguration()->languageType() : 1;
  if (language == 4) filters << tr("All Ada Files") + QStringLiteral(" (*.ada *.adb *.ads)");
  if (language == 2) filters << tr("All C++ Files") + QStringLiteral(" (*.cpp *.cxx *.cc *.CC *.C *.c)");
  if (language == 8) filters << tr("All Java Files") + QStringLiteral(" (*.java)");
  filters << tr("All C Files") + QStringLiteral(" (*.c)") << tr("Matlab Files") + QStringLiteral(" (*.mat *.mdl)");
  if (QDStProjectPref* pref = preferences()) {
    const QMap<QString, QString> types = pref->fileTypes();
    for (auto it = types.cbegin(); it != types.cend(); ++it)
      filters << it.key() + QStringLiteral(" (") + QString(it.value()).replace(u';', u' ') + u')';
  }
  filters << tr("All Test Scripts") + QStringLiteral(" (*.ptu *.pts *.spv *.otd *.otc *.dcl *.stb)")
          << tr("All Files") + QStringLiteral(" (*)");
  return filters;
}

void QDStNode::addFiles() {
  const QStringList files = QDStUserInterface::current()->askOpenFileNames(tr("Add Files", "File Dialog Title"),
                                                                           QDir::currentPath(), fileFilters());
  if (!files.isEmpty()) addFiles(files, this, nullptr);
}

void QDStNode::appendFiles() {
  QDStNode* p = toNode(parent());
  if (!p) return;
  const QStringList files = QDStUserInterface::current()->askOpenFileNames(
      tr("Select one or more files", "File Dialog Text"), QDir::currentPath(), fileFilters());
  if (!files.isEmpty()) addFiles(files, p, this);
}

void QDStNode::addNewFile() {
  const QString file = QDStUserInterface::current()->askSaveFileName(tr("Add a new File", "File Dialog Title"),
                                                                     directory(), fileFilters());
  if (file.isEmpty()) return;
  if (!QFileInfo::exists(file)) {
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) f.close();
  }
  addFiles(QStringList{file}, this, nullptr);
}

QList<QDStData*> QDStNode::addFiles(const QStringList& files, QDStNode* parent, QDStNode* after) {
  QList<QDStData*> added;
  if (!parent) return added;
  QDStUserInterface* ui = QDStUserInterface::current();
  ui->beginProgress(tr("Adding File in progress"), tr("&Cancel"), int(files.size()));
  const bool blocked = parent->blockSignals(true);
  auto* project = qobject_cast<QDStProject*>(this->project());
  if (project) project->setAutomaticFileInformation(false);
  for (const QString& f : files) {
    const QString key = determineRelativePathFile(f);
    QDStData* file = project ? project->addFile(key) : nullptr;
    QDStNode* ref = file ? createNodeFileRefForFile(file, parent, after) : nullptr;
    if (!ref) continue;
    added.append(file);
    after = ref;
    if (!ui->stepProgress(tr("Add file:%1").arg(ref->name()))) break;
  }
  ui->endProgress();
  parent->blockSignals(blocked);
  emit parent->updated();
  if (project) project->setAutomaticFileInformation(true);
  return added;
}

QDStNode* QDStNode::createNodeFileRefByKey(const QString& key, QDStNode* parent, QDStNode* after) {
  auto* project = qobject_cast<QDStProject*>(this->project());
  if (!project) return nullptr;
  return createNodeFileRefForFile(project->addFile(key), parent, after);
}

QDStNode* QDStNode::createNodeFileRefForFile(QDStData* file, QDStNode* parent, QDStNode* after) {
  if (!file || !parent) return nullptr;
  auto* item = qobject_cast<QDStFile*>(file);
  if (!item) return nullptr;
  using F = QDStFile;
  QDStNode* place = after;
  QDStNode* ref = nullptr;
  switch (F::fileType(item->fileKey())) {
    case F::CAdaTestScriptType: ref = new QDStNodeUnitTestingScript(file, parent, after); break;
    case F::SysTestScriptType: ref = new QDStNodeSystemTestingScript(file, parent, after); break;
    case F::SupervisionScriptType:
      place = toNode(parent->last());
      ref = new QDStNodeTestScript(file, parent, place);
      break;
    case F::CppTestScriptType:
    case F::TestScriptsType: ref = new QDStNodeTestScript(file, parent, after); break;
    case F::CFileType:
    case F::CppFileType:
    case F::AdaFileType:
    case F::JavaFileType:
    case F::MatlabFileType:
    case F::UserFileType: ref = new QDStNodeSource(file, parent, after); break;
    default: {
      auto* source = new QDStNodeSource(file, parent, after);
      source->setMode(QDStNodeSource::Integrated);
      source->setState(ExcludeForBuild);
      ref = source;
      break;
    }
  }
  parent->addChild(ref, place);
  return ref;
}

void QDStNode::addUserNode() {
  if (QDStDataFactory::NodeMaker make = QDStDataFactory::nodeMaker(QStringLiteral("user")))
    if (QDStData* node = make(tr("External Command"), this, nullptr)) addChild(node, nullptr);
}

void QDStNode::appendUserNode() {
  QDStData* p = parent();
  if (!p) return;
  if (QDStDataFactory::NodeMaker make = QDStDataFactory::nodeMaker(QStringLiteral("user")))
    if (QDStData* node = make(tr("External Command"), p, this)) p->addChild(node, this);
}

void QDStNode::moveUp() {
  QDStData* p = parent();
  if (!p || !previous()) return;
  QDStData* before = previous()->previous();
  remove();
  p->addChild(this, before);
}

void QDStNode::moveDown() {
  QDStData* p = parent();
  QDStData* after = next();
  if (!p || !after) return;
  remove();
  p->addChild(this, after);
}

void QDStNode::del() {
  if (QDStData* p = project()) {
    for (QDStData* link : p->childrenOfClass("QDStNodeLink", true)) {
      const uint linked = link->property("linkedQuid").toUInt();
      qCWarning(lcModelTrace, "linkedQuid = %u  quid = %u", linked, quid());
      if (linked == quid()) link->del();
    }
  }
  QDStData::del();
}

// --- the build, execute and clean chain ---

void QDStNode::build() {
  setLastExecutionResult(ExecUnknown);
  emit buildExecuteInvoked();
  if (!doneConnected) {
    connect(this, &QDStNode::buildExecuteFinished, this, &QDStNode::done);
    doneConnected = true;
  }
  if (StudioInterface* studio = studioIFace()) {
    clearMessage(BuildConsole);
    studio->saveAllFiles();
    studio->showConsole(BuildConsole);
  }
  if (!isUnSelected()) {
    if (mustRebuilt()) {
      buildNode();
      return;
    }
    displayMessage(BuildConsole, tr("%1: is up-to-date\n").arg(name()));
  }
  emit buildExecuteFinished();
}

void QDStNode::done() {
  if (lastExecutionResult() == ExecSucceeded) displayMessage(BuildConsole, u'\n' + tr("Done") + u'\n');
  disconnect(this, &QDStNode::buildExecuteFinished, this, &QDStNode::done);
  doneConnected = false;
}

void QDStNode::rebuild() {
  m_forceRebuild = true;
  for (QDStData* d : descendants())
    if (QDStNode* n = toNode(d)) n->m_forceRebuild = true;
  deleteOutFileNames();
  build();
}

void QDStNode::buildNode() {
  setLastExecutionResult(ExecUnknown);
  buildFirstChild();
}

void QDStNode::buildFirstChild() {
  m_buildExecuteList = std::make_unique<QList<QPointer<QDStNode>>>();
  for (QDStNode* c : childrenToBuild()) m_buildExecuteList->append(c);
  m_current = 0;
  if (QDStNode* c = nextChildToBuild()) {
    buildChildStartEvent(c);
    buildCurrentChild();
  } else {
    startOwnBuild();
  }
}

QDStNode* QDStNode::nextChildToBuild() {
  for (; m_current < m_buildExecuteList->size(); ++m_current) {
    QDStNode* c = m_buildExecuteList->at(m_current);
    if (!c || c->isUnSelected()) continue;
    if (c->mustRebuilt() || c->inherits("QDStNodeUser")) return c;
    displayMessage(BuildConsole, tr("%1: is up-to-date\n").arg(c->name()));
  }
  return nullptr;
}

void QDStNode::startOwnBuild() {
  m_buildExecuteList.reset();
  m_current = -1;
  buildStartEvent();
  emit buildExecuteStarted();
  buildAfterChildren();
}

void QDStNode::buildCurrentChild() {
  QDStNode* c = buildExecuteChildNode();
  if (!c) return;
  connect(c, &QDStNode::buildExecuteFinished, this, &QDStNode::buildNextChild);
  c->buildNode();
}

void QDStNode::buildNextChild() {
  QDStNode* c = buildExecuteChildNode();
  if (!c) return;
  disconnect(c, &QDStNode::buildExecuteFinished, this, &QDStNode::buildNextChild);
  buildChildFinishEvent(c);
  if (abortBuildOnChildError(c)) {
    setLastExecutionResult(c->lastExecutionResult());
    abortBuildExecute();
    return;
  }
  c->setForceRebuild(false);
  ++m_current;
  if (QDStNode* n = nextChildToBuild()) {
    buildChildStartEvent(n);
    buildCurrentChild();
  } else {
    startOwnBuild();
  }
}

bool QDStNode::abortBuildOnChildError(QDStNode* child) {
  return child && (child->lastExecutionResult() == ExecFailed || child->lastExecutionResult() == ExecStopped);
}

bool QDStNode::runStepScript(const QString& script, int keep, const char* terminatedSlot, const QString& extra) {
  QTextStream stream;
  if (!createEnvironmentFile(stream)) {
    setLastExecutionResult(ExecFailed);
    return false;
  }
  withExecutionFlag(executionFlag() & keep, [&] { generateEnv(stream); });
  stream << extra;
  connect(this, SIGNAL(perlScriptTerminated()), this, terminatedSlot);
  executePerlScript(script, stepDirectory(), &stream, true, BuildConsole, nullptr);
  return true;
}

void QDStNode::buildAfterPreparation(const QString& script, const QString& extra) {
  emit buildExecuteStarted();
  if (!runStepScript(script, ~0, SLOT(preparationTerminated()), extra)) abortBuildExecute();
}

void QDStNode::preparationTerminated() {
  disconnect(this, SIGNAL(perlScriptTerminated()), this, SLOT(preparationTerminated()));
  if (lastExecutionResult() == ExecFailed || lastExecutionResult() == ExecStopped) {
    abortBuildExecute();
    return;
  }
  // What the preparation changed is built again below.
  for (QDStData* d : descendants())
    if (QDStNode* n = toNode(d)) n->m_forceRebuild = true;
  QDStNode::buildFirstChild();
}

void QDStNode::buildAfterChildren() {
  if (m_perlScriptAfterChildren.isEmpty()) {
    buildFinishEvent();
    abortBuildExecute();
    m_forceRebuild = false;
    return;
  }
  if (!runStepScript(m_perlScriptAfterChildren, ~(ExecuteStage | ReportStage), SLOT(buildScriptTerminated()))) {
    buildFinishEvent();
    abortBuildExecute();
  }
}

void QDStNode::buildScriptTerminated() {
  disconnect(this, SIGNAL(perlScriptTerminated()), this, SLOT(buildScriptTerminated()));
  if (lastExecutionResult() == ExecSucceeded) {
    readLogFile();
    m_forceRebuild = false;
  }
  buildFinishEvent();
  if (lastExecutionResult() == ExecFailed || lastExecutionResult() == ExecStopped) {
    abortBuildExecute();
    return;
  }
  if (isNodeExecutable()) {
    executeNode();
    if (!backgroundMode()) return;
  }
  emit buildExecuteFinished();
}

bool QDStNode::startExecution(bool batchRebuilds) {
  setLastExecutionResult(ExecUnknown);
  emit buildExecuteInvoked();
  clearMessage(BuildConsole);
  if (StudioInterface* studio = studioIFace()) studio->saveAllFiles();
  if (!mustRebuilt()) return true;
  if (batchRebuilds && QDStProject::modeBatch()) {
    rebuild();
    return false;
  }
  const auto answer = QDStUserInterface::current()->question(
      tr("%1 execution").arg(name()),
      tr("You have changed settings, compilation flags or source file content.\nDo you want to rebuild the node?"));
  if (answer == QDStUserInterface::Cancel) {
    emit buildExecuteFinished();
    return false;
  }
  if (answer == QDStUserInterface::Yes) {
    rebuild();
    return false;
  }
  m_forceRebuild = false;
  for (QDStNode* c : children()) c->m_forceRebuild = false;
  return true;
}

void QDStNode::execute() {
  if (!startExecution(true)) return;
  if (StudioInterface* studio = studioIFace()) studio->showConsole(BuildConsole);
  withExecutionFlag(executionFlag() | ExecuteStage, [this] { executeNode(); });
}

void QDStNode::debug() {
  if (!startExecution(false)) return;
  withExecutionFlag(executionFlag() | ExecuteStage, [this] { executeNode(); });
}

void QDStNode::executeNode() {
  if (executionFlag() & (ExecuteStage | ReportStage)) {
    executeFirstChild();
    return;
  }
  displayMessage(BuildConsole, tr("%1: no execution step is selected\n").arg(name()));
  abortBuildExecute();
}

void QDStNode::executeFirstChild() {
  m_buildExecuteList = std::make_unique<QList<QPointer<QDStNode>>>();
  for (QDStNode* c : childrenToExecute()) m_buildExecuteList->append(c);
  m_current = 0;
  if (QDStNode* c = nextChildToExecute()) {
    executeChildStartEvent(c);
    executeCurrentChild();
  } else {
    startOwnExecution();
  }
}

QDStNode* QDStNode::nextChildToExecute() {
  for (; m_current < m_buildExecuteList->size(); ++m_current) {
    QDStNode* c = m_buildExecuteList->at(m_current);
    if (!c || (c->isUnSelected() && c->isNodeExecutable())) continue;
    return c;
  }
  return nullptr;
}

void QDStNode::startOwnExecution() {
  m_buildExecuteList.reset();
  m_current = -1;
  executeStartEvent();
  emit buildExecuteStarted();
  executeAfterChildren();
}

void QDStNode::executeCurrentChild() {
  QDStNode* c = buildExecuteChildNode();
  if (!c) return;
  if (c->backgroundMode()) {
    c->executeNode();
    executeNextChild();
    return;
  }
  connect(c, &QDStNode::buildExecuteFinished, this, &QDStNode::executeNextChild);
  c->executeNode();
}

void QDStNode::foldChildResult(QDStNode* child) {
  // A failed child fails the parent's run, so that a batch run reports it.
  if (child->lastExecutionResult() == ExecFailed)
    setLastExecutionResult(ExecFailed);
  else if (child->lastExecutionResult() == ExecSucceeded && lastExecutionResult() == ExecUnknown)
    setLastExecutionResult(ExecSucceeded);
}

void QDStNode::executeNextChild() {
  QDStNode* c = buildExecuteChildNode();
  if (!c) return;
  if (!c->backgroundMode()) {
    disconnect(c, &QDStNode::buildExecuteFinished, this, &QDStNode::executeNextChild);
    foldChildResult(c);
  }
  executeChildFinishEvent(c);
  if (c->lastExecutionResult() == ExecStopped) {
    setLastExecutionResult(ExecFailed);
    abortBuildExecute();
    return;
  }
  ++m_current;
  if (QDStNode* n = nextChildToExecute()) {
    executeChildStartEvent(n);
    executeCurrentChild();
  } else {
    startOwnExecution();
  }
}

void QDStNode::executeAfterChildren() { abortBuildExecute(); }

void QDStNode::abortBuildExecute() {
  m_buildExecuteList.reset();
  m_current = -1;
  emit buildExecuteFinished();
}

void QDStNode::clean() {
  if (StudioInterface* studio = studioIFace()) studio->showConsole(BuildConsole);
  displayMessage(BuildConsole, tr("%1: Cleaning...\n").arg(name()));
  cleanStartEvent();
  deleteOutFileNames();
  cleanFinishEvent();
}

void QDStNode::settingsCommited() {
  m_forceRebuild = true;
  setModified(true);
  for (QDStNode* c : children())
    if (!c->inherits("QDStNodeUser")) c->settingsCommited();
}

// --- hooks ---

void QDStNode::buildStartEvent() { qCWarning(lcModelTrace, "buildStartEvent for [%s]", qPrintable(name())); }
void QDStNode::buildFinishEvent() { qCWarning(lcModelTrace, "buildFinishEvent for [%s]", qPrintable(name())); }
void QDStNode::buildChildStartEvent(QDStNode* child) {
  qCWarning(lcModelTrace, "buildChildStartEvent for [%s]", qPrintable(child->name()));
}
void QDStNode::buildChildFinishEvent(QDStNode* child) {
  qCWarning(lcModelTrace, "buildChildFinishEvent for [%s]", qPrintable(child->name()));
  if (lastExecutionResult() != ExecFailed) setLastExecutionResult(child->lastExecutionResult());
}
void QDStNode::executeStartEvent() { qCWarning(lcModelTrace, "executeStartEvent for [%s]", qPrintable(name())); }
void QDStNode::executeFinishEvent() { qCWarning(lcModelTrace, "executeFinishEvent for [%s]", qPrintable(name())); }
void QDStNode::executeChildStartEvent(QDStNode* child) {
  qCWarning(lcModelTrace, "executeChildStartEvent for [%s]", qPrintable(child->name()));
}
void QDStNode::executeChildFinishEvent(QDStNode* child) {
  qCWarning(lcModelTrace, "executeChildFinishEvent for [%s]", qPrintable(child->name()));
}
void QDStNode::cleanStartEvent() { qCWarning(lcModelTrace, "cleanStartEvent for [%s]", qPrintable(name())); }
void QDStNode::cleanFinishEvent() { qCWarning(lcModelTrace, "cleanFinishEvent for [%s]", qPrintable(name())); }
