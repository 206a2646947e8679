// Folders of project files: filters, adding files and folders, the
// periodic analysis of changed files, and their XML form.
#include "projectfiles/qdstfolder.h"

#include "project/qdstconfiguration.h"
#include "project/qdstdatafactory.h"
#include "project/qdstproject.h"
#include "project/qdstprojectpref.h"
#include "project/qdstui.h"
#include "project/qdstundo.h"
#include "projectfiles/qdstfile.h"
#include "projectfiles/qdstfileanalyse.h"
#include "projectfiles/qdstrootfolder.h"
#include "toolkit/qdres.h"

#include <QDomElement>
#include <QMimeData>
#include <QDir>
#include <QRegExp>
#include <QTextStream>
#include <QTimerEvent>

namespace {

QPointer<QDStFileAnalyse> g_analysis;
QString g_lastDirectory;
QString g_lastFilter;

const bool g_registered = QDStDataFactory::registerCreator(
    QStringLiteral("folder"),
    [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* { return new QDStFolder(e, v, p, a); });

// The wildcard matches a part of the name that begins at its first character.
bool prefixMatches(const QString& pattern, const QString& name) {
  QRegExp re(pattern, Qt::CaseInsensitive, QRegExp::Wildcard);
  return re.indexIn(name) == 0;
}

}  // namespace

QDStFolder::QDStFolder(const QString& name, QDStData* parent, QDStData* after)
    : QDStFolder(name, QStringLiteral("folder_xpm"), parent, after) {}

QDStFolder::QDStFolder(const QString& name, const QString& icon, QDStData* parent, QDStData* after)
    : QDStData(name, icon, parent, after) {
  setExtended(true);
  m_filters = QString();
  m_timer = startTimer(5000);
}

QDStFolder::QDStFolder(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStData(element.firstChildElement(), version, parent, after) {
  setIcon(QStringLiteral("folder_xpm"));
  m_timer = startTimer(5000);
  init(element, version);
}

QDStFolder::QDStFolder(QDRes* group, QDStData* parent, QDStData* after) : QDStData(group, parent, after) {
  setIcon(QStringLiteral("folder_xpm"));
  setExtended(true);
  QDResGroup* g = group ? group->toResGroup() : nullptr;
  if (QDRes* f = g && g->child() ? g->child()->search("filter", '.') : nullptr; f && f->toResString())
    m_filters = f->toResString()->value();
  m_timer = startTimer(5000);
}

QDStFolder::~QDStFolder() {
  if (m_timer) killTimer(m_timer);
}

void QDStFolder::init(const QDomElement& element, int version) {
  if (!CHECK_TAG(element, QStringLiteral("folder"))) return;
  const QDomElement filters = element.firstChildElement(QStringLiteral("filters"));
  if (!CHECK_TAG(filters, QStringLiteral("filters"))) return;
  m_filters = xmlValueToString(filters.text());
  const QDomElement children = element.firstChildElement(QStringLiteral("folder_child"));
  if (!children.isNull()) initChildren(children, version, {QStringLiteral("QDStFolder"), QStringLiteral("QDStFile")});
}

void QDStFolder::write(QTextStream& s, int level) {
  indentXML(s, level);
  s << "<folder>\n";
  QDStData::write(s, level + 1);
  toStream(s, QStringLiteral("filters"), stringToXMLValue(m_filters.value()), level + 1);
  indentXML(s, level + 1);
  s << "<folder_child>\n";
  for (QDStData* c = child(); c; c = c->next()) c->write(s, level + 2);
  indentXML(s, level + 1);
  s << "</folder_child>\n";
  indentXML(s, level);
  s << "</folder>\n";
}

QList<QDStFile*> QDStFolder::files() const {
  QList<QDStFile*> list;
  for (QDStData* c = child(); c; c = c->next()) {
    if (c->inherits("QDStFile"))
      list.append(static_cast<QDStFile*>(c));
    else if (c->inherits("QDStFolder"))
      list.append(static_cast<QDStFolder*>(c)->files());
  }
  return list;
}

QList<QDStFolder*> QDStFolder::folders() const {
  QList<QDStFolder*> list;
  for (QDStData* c = child(); c; c = c->next())
    if (c->inherits("QDStFolder")) list.append(static_cast<QDStFolder*>(c));
  return list;
}

QDStFile* QDStFolder::isIn(const QString& key) const {
  for (QDStFile* f : files())
    if (QDStFile::isEqualKeys(f->fileKey(), key)) return f;
  return nullptr;
}

QDStFolder* QDStFolder::accept(const QString& name) {
  for (QDStFolder* f : folders())
    if (QDStFolder* taken = f->accept(name)) return taken;
  for (const QString& pattern : m_filters.value().split(u';', Qt::SkipEmptyParts))
    if (prefixMatches(pattern.trimmed(), name)) return this;
  return nullptr;
}

QDStFolder* QDStFolder::topFolder() {
  auto* project = qobject_cast<QDStProject*>(this->project());
  if (project && project->rootFolder()) return project->rootFolder();
  return this;
}

QList<QDStFile*> QDStFolder::addFiles(const QStringList& names, bool quiet) {
  QList<QDStFile*> existing, added;
  QStringList duplicates;
  QDStFolder* top = topFolder();
  for (const QString& n : names) {
    if (n.isEmpty()) continue;
    const QString key = determineRelativePathFile(n);
    if (QDStFile* f = top->isIn(key)) {
      duplicates.append(key);
      if (!existing.contains(f)) existing.append(f);
      continue;
    }
    QDStFolder* target = accept(key);
    if (!target) target = this;
    auto* file = new QDStFile(key, target, target->last());
    target->addChild(file, file->previous());
    added.append(file);
  }
  if (!quiet && !duplicates.isEmpty())
    QDStUserInterface::current()->message(
        QDStUserInterface::Warning, caption(),
        tr("%1\nThese files already exist.\nThey cannot be added.").arg(duplicates.join(u'\n')),
        !QDStProject::modeBatch());
  return existing + added;
}

QDStFile* QDStFolder::addFile(const QString& name, bool quiet) {
  const QList<QDStFile*> list = addFiles({name}, quiet);
  return list.isEmpty() ? nullptr : list.first();
}

bool QDStFolder::automaticFileInformation() const {
  QDStProjectPref* pref = preferences();
  return m_automatic && (!pref || pref->autoTag());
}

void QDStFolder::addFiles() {
  auto* project = qobject_cast<QDStProject*>(this->project());
  if (!project) return;
  const unsigned language = project->currentConfiguration() ? project->currentConfiguration()->languageType() : 0;
  QList<QDStFile::FileType> order;
  switch (language) {
    case 1: order = {QDStFile::CFileType, QDStFile::CppFileType, QDStFile::JavaFileType, QDStFile::AdaFileType}; break;
    case 2: order = {QDStFile::CppFileType, QDStFile::CFileType, QDStFile::JavaFileType, QDStFile::AdaFileType}; break;
    case 4: order = {QDStFile::AdaFileType, QDStFile::CFileType, QDStFile::CppFileType, QDStFile::JavaFileType}; break;
    case 8: order = {QDStFile::JavaFileType, QDStFile::CFileType, QDStFile::CppFileType, QDStFile::AdaFileType}; break;
    default: break;
  }
  order << QDStFile::MatlabFileType << QDStFile::TestScriptsType << QDStFile::UnknownFileType;
  QStringList filters;
  for (QDStFile::FileType t : order) filters.append(QDStFile::fileTypeFilter(t));
  if (!g_lastFilter.isEmpty() && filters.contains(g_lastFilter)) {
    filters.removeAll(g_lastFilter);
    filters.prepend(g_lastFilter);
  }
  const QStringList chosen = QDStUserInterface::current()->askOpenFileNames(
      tr("Add files"), g_lastDirectory.isEmpty() ? QDir::currentPath() : g_lastDirectory, filters);
  if (chosen.isEmpty()) return;
  g_lastDirectory = chosen.first();
  addFiles(chosen, true);
}

void QDStFolder::addFolder() {
  auto* project = qobject_cast<QDStProject*>(this->project());
  if (!project) return;
  QDStUserInterface* ui = QDStUserInterface::current();
  const QString name = ui->askText(tr("Folder Properties"), tr("Folder name:"));
  if (name.isEmpty()) return;
  const QString filters = ui->askText(tr("Folder Properties"), tr("Folder filters:"));
  if (project->rootFolder() && project->rootFolder()->folderNamed(name)) {
    ui->message(QDStUserInterface::Warning, caption(), name + tr("\nThis folder already exists.\nIt cannot be added."),
                true);
    return;
  }
  auto* folder = new QDStFolder(name, this, nullptr);
  folder->setFilters(filters);
  addChild(folder, nullptr);
}

void QDStFolder::deleteAllFiles() {
  for (QDStFile* f : files()) delete f;
  setModified(true);
}

QStringList QDStFolder::vcsItems() {
  QStringList list;
  for (QDStFile* f : files()) list.append(f->absolutePath());
  return list;
}

QDPropertyGroup* QDStFolder::propertyGroup() {
  QDPropertyGroup* group = QDStData::propertyGroup();
  auto* filters = new QDPropertyAttrLineEdit(QStringLiteral("filter"), &m_filters);
  filters->setName(tr("Filters"));
  group->addChild(filters);
  return group;
}

void QDStFolder::propertyModified(QDProperty* property) {
  if (property && property->tag() == QLatin1String("filter")) setModified(true);
  QDStData::propertyModified(property);
}

bool QDStFolder::acceptDrop(QDStData* item) const {
  if (!item) return false;
  if (item->inherits("QDStFile")) return true;
  return item->inherits("QDStFolder") && !item->inherits("QDStRootFolder");
}

void QDStFolder::drop(const QMimeData* data) {
  // Items are moved into folders, never copied.
  if (!data || data->hasFormat(QStringLiteral("application/x-kolvane-project-item-copy-data")) ||
      data->formats().join(u' ').contains(QLatin1String("item-copy-data")))
    return;
  QDStData::drop(data);
}

// --- file analysis ---

bool QDStFolder::taggingInProgress() { return !g_analysis.isNull(); }
QDStFileAnalyse* QDStFolder::runningAnalysis() { return g_analysis; }

void QDStFolder::stopTaggingInformation() {
  if (!g_analysis) return;
  for (QDStFile* f : g_analysis->fileList()) f->setTimeStamp();
  g_analysis->stop();
}

void QDStFolder::taggingInformationFileList(const QList<QDStFile*>& files, bool cancelEnabled, bool forced) {
  if (g_analysis) return;
  if (m_timer) {
    killTimer(m_timer);
    m_timer = 0;
  }
  auto* analysis = new QDStFileAnalyse(files, cancelEnabled, true, forced);
  g_analysis = analysis;
  connect(analysis, &QDStFileAnalyse::analyseFinished, this, &QDStFolder::taggingInformationTerminated);
  connect(analysis, &QDStFileAnalyse::analyseStart, this, &QDStFolder::taggingStarted);
  auto* project = qobject_cast<QDStProject*>(this->project());
  if (!inherits("QDStRootFolder") && project && project->rootFolder()) {
    connect(analysis, &QDStFileAnalyse::analyseStart, project->rootFolder(), &QDStFolder::taggingStarted);
    connect(analysis, &QDStFileAnalyse::analyseFinished, project->rootFolder(), &QDStFolder::taggingTerminated);
  }
  analysis->start();
}

void QDStFolder::taggingInformation() {
  taggingInformationFileList(files(), true, true);
}

void QDStFolder::taggingInformationTerminated() {
  emit taggingTerminated();
  if (!m_timer) m_timer = startTimer(5000);
}

void QDStFolder::timerEvent(QTimerEvent* event) {
  if (event->timerId() != m_timer || g_analysis || !automaticFileInformation()) return;
  QList<QDStFile*> changed;
  for (QDStData* c = child(); c; c = c->next())
    if (c->inherits("QDStFile") && static_cast<QDStFile*>(c)->needUpdate()) changed.append(static_cast<QDStFile*>(c));
  if (!changed.isEmpty()) taggingInformationFileList(changed, false, true);
}
