// The root of a project's file tree and its objects file.
#include "projectfiles/qdstrootfolder.h"

#include "project/qdstproject.h"
#include "project/qdstui.h"
#include "projectfiles/qdstfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

QDStRootFolder::QDStRootFolder(QDStProject* project)
    : QDStFolder(project ? project->name() : QString(), QStringLiteral("project_xpm"), nullptr, nullptr),
      m_project(project) {
  setDeletable(false);
  createFixedFolders();
}

QDStData* QDStRootFolder::parent() const { return m_project; }
QDStData* QDStRootFolder::project() const { return m_project; }
QDStData* QDStRootFolder::rootProject() const { return m_project ? m_project->rootProject() : nullptr; }
QDStData* QDStRootFolder::root() const { return m_project ? m_project->root() : const_cast<QDStRootFolder*>(this); }

QDStFolder* QDStRootFolder::folderNamed(const QString& name) const {
  for (QDStData* d : childrenOfClass("QDStFolder", true))
    if (d->name() == name) return static_cast<QDStFolder*>(d);
  return nullptr;
}

QDStFolder* QDStRootFolder::scriptFolder() {
  const QString name = tr("Scripts");
  if (QDStFolder* f = folderNamed(name)) return f;
  auto* f = new QDStFolder(name, this, nullptr);
  f->setFilters(QStringLiteral("*.ptu;*.pts;*.otd;*.otc;*.dcl;*.stb;*.spv"));
  return f;
}

QDStFolder* QDStRootFolder::sourceFolder() {
  const QString name = tr("Sources");
  if (QDStFolder* f = folderNamed(name)) return f;
  QDStFolder* scripts = scriptFolder();
  auto* f = new QDStFolder(name, this, scripts->parent() == this ? scripts : nullptr);
  f->setFilters(QStringLiteral("*.h;*.hxx;*.c;*.cpp;*.cxx;*.cc;*.java;*.ada;*.adb;*.ads;*.spv;*.mat;*.mdl;*.rc;*"));
  return f;
}

QDStFolder* QDStRootFolder::dependencyFolder() {
  const QString name = tr("Dependencies");
  if (QDStFolder* f = folderNamed(name)) return f;
  auto* f = new QDStFolder(name, this, last());
  f->setDeletable(false);
  f->setRenameable(false);
  return f;
}

void QDStRootFolder::createFixedFolders() {
  dependencyFolder();
  sourceFolder();
  scriptFolder();
}

void QDStRootFolder::write(QTextStream& s, int level) { QDStFolder::write(s, level); }

QString QDStRootFolder::toText() {
  QString text;
  QTextStream s(&text);
  s << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    << "<!DOCTYPE objects SYSTEM \"" << QDStData::installDir() << QDir::separator() << "lib" << QDir::separator()
    << "project.dtd\" >\n"
    << "<objects>\n";
  write(s, 1);
  s << "  <version_file>1</version_file>\n"
    << "</objects>\n";
  s.flush();
  return text;
}

bool QDStRootFolder::save(const QString& fileName) {
  // Written beside and renamed at the end: a failed write leaves the old file.
  QSaveFile file(fileName);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(toText().toUtf8());
    if (file.commit()) return true;
  }
  displayMessage(MessageConsole, tr("Unable to write file information\n%1").arg(fileName));
  return false;
}

bool QDStRootFolder::open(const QString& fileName) {
  stopTaggingInformation();
  deleteChildren();
  m_open = false;
  QFile file(fileName);
  QDomDocument doc(fileName);
  if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file)) {
    displayMessage(MessageConsole, tr("Unable to read the project\n%1").arg(fileName));
    createFixedFolders();
    return false;
  }
  m_open = true;
  const QDomElement root = doc.documentElement();
  if (root.tagName() != QLatin1String("objects") || root.firstChildElement(QStringLiteral("version_file")).isNull())
    return true;
  const int version = root.firstChildElement(QStringLiteral("version_file")).text().toInt();
  const QDomElement folder = root.firstChildElement();
  if (!CHECK_TAG(folder, QStringLiteral("folder"))) return true;
  // The item part keeps its identifier and flags; name and icon are the project's.
  const QString name = this->name(), icon = this->icon();
  QDStData::init(folder.firstChildElement(), version);
  m_name = name;
  setIcon(icon);
  init(folder, version);
  return true;
}

void QDStRootFolder::close() {
  if (!m_open) return;
  stopTaggingInformation();
  deleteChildren();
  createFixedFolders();
  m_open = false;
}

void QDStRootFolder::normalize() {
  if (!m_project) return;
  for (QDStFile* f : files()) delete f;
  for (QDStData* ref : m_project->childrenOfClass("QDStNodeFileRef", true)) {
    if (ref->project() != m_project) continue;
    const QString key = ref->property("fileKey").toString();
    if (key.isEmpty() || isIn(key)) continue;
    QDStFolder* base = ref->inherits("QDStNodeTestScript") ? scriptFolder() : sourceFolder();
    QDStFolder* target = base->accept(key);
    if (!target) target = ref->inherits("QDStNodeTestScript") ? base : this;
    auto* file = new QDStFile(key, target, target->last());
    if (ref->inherits("QDStNodeJavaTestingScript")) file->setQualifier(QDStATag::QualJavaTestScript);
  }
  setModified(true);
}

void QDStRootFolder::clearDependency() {
  for (QDStFile* f : dependencyFolder()->files()) delete f;
  setModified(true);
}

void QDStRootFolder::rebuildFromProject() {
  if (QDStUserInterface::current()->question(
          caption(), tr("Project %1\nThis process deletes the files that are not yet referenced in the test.\nDo you "
                        "want to continue?")
                         .arg(name())) == QDStUserInterface::Yes)
    normalize();
}
