// The project item: opening, loading, saving and closing a project file,
// its root configurations, its file tree and its sub-projects.
#include "project/qdsttrace.h"
#include "project/qdstproject.h"

#include "project/qdstconfiguration.h"
#include "project/qdstdatafactory.h"
#include "project/qdstui.h"
#include "projectfiles/qdstfile.h"
#include "projectfiles/qdstoldproject.h"
#include "projectfiles/qdstrootfolder.h"
#include "projectfiles/qdstsubproject.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdres.h"
#include "toolkit/qdxml.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace {
bool g_batch = false;

QString baseName(const QString& fileName) { return QFileInfo(fileName).completeBaseName().section(u'.', 0, 0); }
}  // namespace

QDStProject::QDStProject() : QDStNodeContainer(QString(), QStringLiteral("project_xpm"), nullptr, nullptr) {
  setRenameable(false);
  setDeletable(false);
}

QDStProject::QDStProject(const QString& fileName, QDStData* parent, QDStData* after)
    : QDStNodeContainer(baseName(fileName), QStringLiteral("project_xpm"), parent, after) {
  setRenameable(false);
  setDeletable(false);
  open(fileName);
}

QDStProject::QDStProject(const QString& name, const QString& directory, QDStData* parent, QDStData* after)
    : QDStNodeContainer(name, QStringLiteral("project_xpm"), parent, after) {
  m_directory = directory;
  setRenameable(false);
  setDeletable(false);
}

QDStProject::QDStProject(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStNodeContainer(element, version, parent, after) {
  setRenameable(false);
}

QDStProject::~QDStProject() {
  if (m_open) close();
  delete m_rootFolder;
  qDeleteAll(m_initialConfigurations);
}

QString QDStProject::directory() const {
  const QString dir = m_directory.value();
  return dir.isEmpty() ? QDir::currentPath() : dir;
}

QString QDStProject::path() const { return directory() + QDir::separator() + filename(); }

bool QDStProject::modeBatch() { return g_batch; }
void QDStProject::setModeBatch(bool on) { g_batch = on; }

void QDStProject::critical(const QString& text) {
  QDStUserInterface::current()->message(QDStUserInterface::Critical, caption(), text, !g_batch);
}

bool QDStProject::abortBuildOnChildError(QDStNode* child) {
  return child && child->lastExecutionResult() == ExecStopped;
}

QStringList QDStProject::disableViewerList() const {
  return QDStNodeContainer::disableViewerList() << QStringLiteral("Tracer") << QStringLiteral("Kvx");
}

// --- opening and closing ---

void QDStProject::takeFileName(const QString& fileName) {
  const QFileInfo info(fileName);
  m_filename = info.fileName();
  m_directory = QDFileUtil::cleanDirPath(info.absolutePath());
  setRenameable(true);
  setName(baseName(fileName));
  setRenameable(false);
}

void QDStProject::open(const QString& fileName) {
  if (m_open) close();
  if (QFileInfo::exists(fileName)) {
    takeFileName(fileName);
    setModified(false);
    loadProjectFile();
  } else {
    create(fileName);
  }
}

void QDStProject::create(const QString& fileName) {
  takeFileName(fileName);
  createObjectView();
  m_open = true;
  setModified(true);
}

QDStProject::FileFormat QDStProject::detectFormat(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return NoReadAccess;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine();
    if (line.contains("<!DOCTYPE project")) return XmlProject;
    if (line.contains("PROJECT = ") || line.contains("WORKSPACE = ")) return ResourceProject;
  }
  return NotAProject;
}

bool QDStProject::loadProjectFile() {
  if (m_open) return false;
  const QString file = path();
  if (!QFileInfo::exists(file)) {
    critical(tr("%1\n\nThe project file don't exist.").arg(file));
    return false;
  }
  const FileFormat format = detectFormat(file);
  if (format == NoReadAccess) {
    critical(tr("%1\n\nYou don't have the read access right").arg(file));
    return false;
  }
  if (format == NotAProject) {
    critical(tr("%1\n\nThis file content is not a valid project file").arg(file));
    return false;
  }
  if (format == ResourceProject) {
    _lastErrorString.clear();
    bool blocked = blockSignals(true);
    QStringList problems;
    QDRes::setErrorHandler([&problems](const QString& f, int line, int column, const QString& message) {
      problems.append(QStringLiteral("%1:%2:%3: %4").arg(f).arg(line).arg(column).arg(message));
    });
    std::unique_ptr<QDRes> tree(QDRes::read(file, false));
    QDRes::setErrorHandler(nullptr);
    for (const QString& p : problems) _lastErrorString += p + u'\n';
    if (tree) {
      createObjectView();
      m_open = true;
      init(tree.get());
    }
    blockSignals(blocked);
    if (!tree || !isValid()) {
      critical(tr("%1\n\nIt is a bad project file\n%2").arg(filename(), _lastErrorString));
      close();
      m_open = false;
      return false;
    }
    m_oldFormat = true;
  } else {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
      critical(tr("%1\n\nUnable to read the project.\n").arg(filename()));
      return false;
    }
    qCWarning(lcModelTrace, "Read XML file = %s", qPrintable(file));
    QDomDocument doc(file);
    QString message;
    int line = 0, column = 0;
    if (!doc.setContent(&f, &message, &line, &column)) {
      critical(tr("%1\n\nUnable to read the project :%2 at line #%3 column #%4").arg(filename(), message).arg(line).arg(column));
      return false;
    }
    qCWarning(lcModelTrace, "XML File Read %s", qPrintable(file));
    bool blocked = blockSignals(true);
    _lastErrorString.clear();
    m_open = true;
    init(doc.documentElement());
    f.close();
    blockSignals(blocked);
    if (!isValid()) {
      critical(tr("%1\n\nIt is a bad project file.\nThe reason is:\n%2").arg(file, _lastErrorString));
      if (StudioInterface* studio = studioIFace()) studio->showConsole(MessageConsole);
      close();
      m_open = false;
      return false;
    }
    blocked = blockSignals(true);
    for (QDStData* d : childrenOfClass("QDStSubProject", true)) {
      auto* sub = static_cast<QDStSubProject*>(d);
      if (!sub->unloadFlag()) sub->load();
    }
    blockSignals(blocked);
    qCWarning(lcModelTrace, "Project rebuilt %s", qPrintable(name()));
    if (!isValid()) {
      close();
      m_open = false;
      return false;
    }
    blocked = blockSignals(true);
    createObjectView();
    const QString objects = directory() + QDir::separator() + browseInformationFileName();
    qCWarning(lcModelTrace, "Read info file = %s", qPrintable(objects));
    const bool read = m_rootFolder->open(objects);
    qCWarning(lcModelTrace, "Info file read");
    if (!read && !g_batch &&
        QDStUserInterface::current()->question(
            caption(), tr("%1\n\nUnable to open the project Object Information File\nDo you want to create it "
                          "automatically?")
                           .arg(objects)) == QDStUserInterface::Yes)
      m_rootFolder->normalize();
    setCurrentConfiguration(currentConfigurationName());
    blockSignals(blocked);
  }
  const bool blocked = blockSignals(true);
  m_open = true;
  clearModified();
  const QList<QDStData*> subs = childrenOfClass("QDStSubProject", false);
  if (!subs.isEmpty())
    if (QDStNode* first = toNode(subs.first())) setCurrentConfiguration(first->currentConfigurationName());
  blockSignals(blocked);
  if (auto* top = qobject_cast<QDStProject*>(rootProject())) emit top->loaded(this);
  return true;
}

void QDStProject::close() {
  if (!m_open) return;
  bool blocked = blockSignals(true);
  for (QDStData* d : childrenOfClass("QDStSubProject", false)) {
    auto* sub = static_cast<QDStSubProject*>(d);
    sub->close();
    if (sub->isOpen()) {
      blockSignals(blocked);
      return;
    }
  }
  blockSignals(blocked);
  if (auto* top = qobject_cast<QDStProject*>(rootProject())) emit top->unloaded(this);
  blocked = blockSignals(true);
  if (m_rootFolder) {
    m_rootFolder->close();
    delete m_rootFolder;
  }
  removeAllConfigurations();
  deleteChildren();
  m_open = false;
  m_oldFormat = false;
  blockSignals(blocked);
}

void QDStProject::reload() {
  if (isModified()) save();
  const QString file = path();
  close();
  open(file);
}

// --- the project file ---

void QDStProject::write(QTextStream& s, int level) {
  indentXML(s, level);
  s << "<project>\n";
  QDStNodeContainer::write(s, level + 1);
  toStream(s, QStringLiteral("object_file"), stringToXMLValue(browseInformationFileName()), level + 1);
  toStream(s, QStringLiteral("sort_method"), QString::number(m_sortMethod), level + 1);
  indentXML(s, level + 1);
  s << "<root_configuration_list>\n";
  for (QDStConfiguration* c : m_initialConfigurations) c->write(s, level + 2);
  indentXML(s, level + 1);
  s << "</root_configuration_list>\n";
  toStream(s, QStringLiteral("version_file"), QStringLiteral("1"), level + 1);
  indentXML(s, level);
  s << "</project>\n";
}

QString QDStProject::toText() {
  QString text;
  QTextStream s(&text);
  s << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    << "<!DOCTYPE project SYSTEM \"" << installDir() << QDir::separator() << "lib" << QDir::separator()
    << "project.dtd\" >\n";
  write(s, 0);
  s.flush();
  return text;
}

bool QDStProject::init(const QDomElement& project) {
  if (project.tagName() != QLatin1String("project")) return false;
  const QDomElement versionElement = project.firstChildElement(QStringLiteral("version_file"));
  if (!CHECK_TAG(versionElement, QStringLiteral("version_file"))) return true;
  const int version = QDXML::toInt(versionElement.text());
  const QDomElement group = project.firstChildElement();
  const QDomElement node = group.firstChildElement();
  const QString fileBase = name();
  QDStData::init(node.firstChildElement(), version);
  // The name is the file's, whatever the file says.
  if (!fileBase.isEmpty()) m_name = fileBase;
  QDStNode::init(node, version);
  QDStNodeContainer::init(group, version);
  const QDomElement objectFile = project.firstChildElement(QStringLiteral("object_file"));
  if (!CHECK_TAG(objectFile, QStringLiteral("object_file"))) return true;
  const QDomElement sort = project.firstChildElement(QStringLiteral("sort_method"));
  if (!sort.isNull()) m_sortMethod = QDXML::toInt(sort.text());
  const QDomElement roots = project.firstChildElement(QStringLiteral("root_configuration_list"));
  if (!CHECK_TAG(roots, QStringLiteral("root_configuration_list"))) return true;
  for (QDomElement c = roots.firstChildElement(QStringLiteral("configuration")); !c.isNull();
       c = c.nextSiblingElement(QStringLiteral("configuration"))) {
    auto* conf = new QDStConfiguration(QString(), this);
    conf->init();
    conf->init(c, version);
    setInitialConfiguration(conf->name(), conf);
  }
  const QDomElement flag = node.firstChildElement(QStringLiteral("execution_flag"));
  if (!flag.isNull())
    for (QDStConfiguration* c : configurationList()) c->setProperty(QStringLiteral("executionFlag"), QDXML::toInt(flag.text()));
  return true;
}

void QDStProject::init(QDRes* tree) { QDStOldProjectReader(this).read(tree); }

void QDStProject::clearModified() {
  for (QDStData* d : childrenOfClass(nullptr, true))
    if (d->project() == this) d->setModified(false);
  if (m_rootFolder) {
    m_rootFolder->setModified(false);
    for (QDStData* d : m_rootFolder->childrenOfClass(nullptr, true)) d->setModified(false);
  }
  setModified(false);
}

bool QDStProject::saveProject() {
  const QString file = path();
  // The first save of a project read in the old format keeps the old file.
  if (m_oldFormat) {
    const QString backup = file + QStringLiteral(".old");
    if (!QFileInfo::exists(backup) && !QFile::copy(file, backup)) {
      critical(tr("%1: unable to keep a copy of the old project file").arg(backup));
      return false;
    }
  }
  // Written beside and renamed at the end: a failed write leaves the old
  // file and the modified flags as they were.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) {
    critical(tr("%1: unable to open the file in write mode").arg(file));
    return false;
  }
  QDStUserInterface::current()->setWaitCursor(true);
  out.write(toText().toUtf8());
  if (!out.commit()) {
    QDStUserInterface::current()->setWaitCursor(false);
    critical(tr("%1: unable to open the file in write mode").arg(file));
    return false;
  }
  m_oldFormat = false;
  qCWarning(lcModelTrace, "Save file = %s", qPrintable(file));
  const QString objects = directory() + QDir::separator() + browseInformationFileName();
  qCWarning(lcModelTrace, "info file = %s", qPrintable(objects));
  bool ok = !m_rootFolder || m_rootFolder->save(objects);
  for (QDStData* d : childrenOfClass("QDStSubProject", false)) ok = static_cast<QDStSubProject*>(d)->saveProject() && ok;
  if (ok) clearModified();
  QDStUserInterface::current()->setWaitCursor(false);
  return ok;
}

void QDStProject::save() {
  if (m_open) saveProject();
}

void QDStProject::saveAs() {
  if (!m_open) return;
  const QString file = QDStUserInterface::current()->askSaveFileName(tr("Choose a project file"), directory(),
                                                                     {tr("Project") + QStringLiteral(" (*.kvp)")});
  if (!file.isEmpty()) saveAs(file);
}

void QDStProject::saveAs(const QString& fileName) {
  if (!m_open) return;
  QDStUserInterface::current()->setWaitCursor(true);
  const QString newDirectory = QFileInfo(fileName).absolutePath();
  auto relative = [&newDirectory](const QString& absolute) {
    return QDir::toNativeSeparators(QDFileUtil::absPathToRelative(newDirectory, absolute));
  };
  QList<QPair<QDStData*, QString>> refs;
  for (QDStData* ref : childrenOfClass("QDStNodeFileRef", true))
    if (ref->project() == this) refs.append({ref, ref->property("absolutePath").toString()});
  if (m_rootFolder)
    for (QDStFile* f : m_rootFolder->files()) f->changeFileKey(relative(f->absolutePath()));
  // A reference follows its file item, or takes its new key itself.
  for (const auto& [ref, absolute] : refs) {
    QDStFile* item = nullptr;
    for (QDStFile* f : files())
      if (QDStFile::isEqualKeys(f->absolutePath(), absolute)) item = f;
    if (item)
      QMetaObject::invokeMethod(ref, "referencedFileKeyChanged", Qt::DirectConnection, Q_ARG(QDStData*, item));
    else
      QMetaObject::invokeMethod(ref, "changeFileKey", Qt::DirectConnection, Q_ARG(QString, relative(absolute)));
  }
  QString name = fileName;
  if (QFileInfo(name).suffix() != QLatin1String("kvp")) name += QStringLiteral(".kvp");
  takeFileName(name);
  if (m_rootFolder) {
    m_rootFolder->setRenameable(true);
    m_rootFolder->setName(this->name());
    m_rootFolder->setRenameable(false);
  }
  save();
  QDir::setCurrent(directory());
  QDStUserInterface::current()->setWaitCursor(false);
}

// --- files ---

QDStRootFolder* QDStProject::createObjectView() {
  if (!m_rootFolder) {
    m_rootFolder = new QDStRootFolder(this);
    m_rootFolder->setRenameable(true);
    m_rootFolder->setName(name());
    m_rootFolder->setIcon(icon());
    m_rootFolder->setRenameable(false);
  }
  return m_rootFolder;
}

QList<QDStFile*> QDStProject::files() const { return m_rootFolder ? m_rootFolder->files() : QList<QDStFile*>(); }

QDStFile* QDStProject::file(const QString& name) const {
  if (!m_rootFolder) return nullptr;
  return m_rootFolder->isIn(determineRelativePathFile(name));
}

QDStData* QDStProject::fileItem(const QString& name) const { return file(name); }

QDStData* QDStProject::addFile(const QString& name) { return m_rootFolder ? m_rootFolder->addFile(name, true) : nullptr; }

QList<QDStFile*> QDStProject::addFiles(const QStringList& names) {
  return m_rootFolder ? m_rootFolder->addFiles(names, true) : QList<QDStFile*>();
}

void QDStProject::taggingInformation() {
  if (!m_rootFolder) return;
  QList<QDStFile*> all = files();
  for (QDStData* d : childrenOfClass("QDStSubProject", true)) all.append(static_cast<QDStProject*>(d)->files());
  m_rootFolder->taggingInformationFileList(all, true, true);
}

void QDStProject::rebuildFileList() {
  if (m_rootFolder) m_rootFolder->rebuildFromProject();
}

void QDStProject::setAlphabeticallySorted(bool on, bool recursive) {
  QDStData::setAlphabeticallySorted(on, false);
  if (!recursive || !m_rootFolder) return;
  for (QDStData* d : m_rootFolder->childrenOfClass(nullptr, true))
    if (qstrcmp(d->metaObject()->className(), "QDStFolder") == 0 || d->inherits("QDStATag"))
      d->setAlphabeticallySorted(on, true);
}

QDPropertyGroup* QDStProject::propertyGroup() {
  QDPropertyGroup* group = QDStNodeContainer::propertyGroup();
  auto* file = new QDPropertyAttrLineEdit(QStringLiteral("filename"), &m_filename);
  file->setName(tr("File name"));
  file->setReadOnly(true);
  auto* dir = new QDPropertyAttrLineEdit(QStringLiteral("directory"), &m_directory);
  dir->setName(tr("Directory"));
  dir->setReadOnly(true);
  group->addChild(file);
  group->addChild(dir);
  return group;
}

void QDStProject::settingsCommited() {
  qCWarning(lcModelTrace, "QDStProject::settingsCommited");
  QDStNodeContainer::settingsCommited();
}

// --- configurations ---

QDStConfiguration* QDStProject::newInitialConfiguration(const QString& name) {
  auto* conf = new QDStConfiguration(name, this);
  conf->init();
  return conf;
}

void QDStProject::setInitialConfiguration(const QString& name, QDStConfiguration* configuration) {
  delete m_initialConfigurations.value(name, nullptr);
  m_initialConfigurations.insert(name, configuration);
}

QDStConfiguration* QDStProject::addConfiguration(const QString& name) {
  if (QDStConfiguration* existing = configuration(name)) {
    qCWarning(lcModelTrace, "CONFIGURATION %s already exists", qPrintable(name));
    return existing;
  }
  bool blocked = blockSignals(true);
  QDStNode::addConfiguration(name);
  blockSignals(blocked);
  if (!configuration(name)) return nullptr;
  if (!m_initialConfigurations.contains(name)) m_initialConfigurations.insert(name, newInitialConfiguration(name));
  emit configurationAdded(name);
  return configuration(name);
}

QDStConfiguration* QDStProject::dupConfiguration(const QString& from, const QString& to) {
  if (!configuration(from)) {
    qCWarning(lcModelTrace, "CONFIGURATION %s not exists", qPrintable(from));
    return nullptr;
  }
  if (QDStConfiguration* existing = configuration(to)) {
    qCWarning(lcModelTrace, "CONFIGURATION %s already exists", qPrintable(to));
    return existing;
  }
  bool blocked = blockSignals(true);
  QDStNode::dupConfiguration(from, to);
  blockSignals(blocked);
  auto* initial = new QDStConfiguration(to, this);
  if (QDStConfiguration* source = m_initialConfigurations.value(from)) *initial = *source;
  initial->setName(to);
  setInitialConfiguration(to, initial);
  emit configurationAdded(to);
  return configuration(to);
}

void QDStProject::removeConfiguration(const QString& name) {
  emit configurationWillBeRemoved(name);
  bool blocked = blockSignals(true);
  QDStNode::removeConfiguration(name);
  blockSignals(blocked);
  if (configuration(name)) return;
  delete m_initialConfigurations.take(name);
  emit configurationRemoved(name);
}

QDStConfiguration* QDStProject::inheritConfiguration(const QDStConfiguration* c) const {
  if (!c) return nullptr;
  for (QDStConfiguration* i : m_initialConfigurations)
    if (i == c) return nullptr;
  for (QDStConfiguration* own : configurationList())
    if (own == c) return m_initialConfigurations.value(own->name());
  return nullptr;
}

// --- sub-projects ---

void QDStProject::addSubProject(const QString& fileName) {
  auto* sub = new QDStSubProject(fileName, this, last());
  addChild(sub, sub->previous());
  sub->setExtended(false);
  for (const QString& n : sub->configurations()) {
    if (configuration(n)) continue;
    auto* initial = new QDStConfiguration(n, this);
    if (QDStConfiguration* source = sub->initialConfiguration(n)) *initial = *source;
    setInitialConfiguration(n, initial);
    addConfiguration(n);
    if (QDStConfiguration* mine = configuration(n))
      if (QDStConfiguration* theirs = sub->configuration(n)) *mine = *theirs;
  }
  sub->setCurrentConfiguration(currentConfigurationName());
}

void QDStProject::addExistingProject() {
  const QStringList files = QDStUserInterface::current()->askOpenFileNames(
      tr("Select A Project File"), QDir::currentPath(), QDStFile::fileTypeFilter(QDStFile::ProjectFileType));
  if (!files.isEmpty()) addSubProject(files.first());
}

void QDStProject::addNewProject() {
  QDStUserInterface* ui = QDStUserInterface::current();
  for (;;) {
    const QString name = ui->askText(tr("Add New Project"), tr("Name of the project:"));
    if (name.isNull()) return;
    const QString location = name.isEmpty() ? QString() : ui->askText(tr("Add New Project"), tr("Location:"));
    if (location.isNull()) return;
    if (name.isEmpty() || location.isEmpty()) {
      ui->message(QDStUserInterface::Warning, caption(), tr("You must enter a name and a location for the project."),
                  true);
      continue;
    }
    if (!QDir().mkpath(location)) {
      ui->message(QDStUserInterface::Warning, caption(),
                  tr("%1\n\nUnable to create the directory for the project.").arg(location), true);
      return;
    }
    addSubProject(location + QDir::separator() + name + QStringLiteral(".kvp"));
    return;
  }
}

// --- windows ---

namespace {
QDStProject::Dialog g_configurationManager = nullptr;
}  // namespace

void QDStProject::setConfigurationManagerDialog(Dialog dialog) { g_configurationManager = dialog; }

void QDStProject::configurationManager() {
  if (g_configurationManager) g_configurationManager(qobject_cast<QDStProject*>(rootProject()) ? qobject_cast<QDStProject*>(rootProject()) : this);
}

void QDStProject::testProcessMonitor() {
  StudioInterface* studio = studioIFace();
  if (!m_monitor) {
    QUnknownInterface* iface = nullptr;
    if (studio) studio->queryFeatureInterface(QStringLiteral("Tpm"), QDStInterfaceId::viewer, &iface);
    auto* viewer = dynamic_cast<QDStViewerPlugin*>(iface);
    if (!viewer) {
      if (iface) iface->release();
      critical(tr("Unable to load the Test Process Monitor"));
      return;
    }
    QStringList none;
    m_monitor = QDStUserInterface::current()->showViewer(nullptr, viewer, QStringLiteral("Tpm"), none, nodeData{});
    iface->release();
  }
  if (m_monitor) QMetaObject::invokeMethod(m_monitor, "show");
}

void QDStProject::importCharReceived(const QString& text) {
  if (StudioInterface* studio = studioIFace()) studio->showConsole(MessageConsole);
  displayMessage(MessageConsole, text);
}
