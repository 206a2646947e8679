// Sub-projects.
#include "projectfiles/qdstsubproject.h"

#include "project/qdsttrace.h"
#include "project/qdstconfiguration.h"
#include "project/qdstdatafactory.h"
#include "project/qdstui.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdxml.h"

#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {
const bool g_registered = QDStDataFactory::registerCreator(
    QStringLiteral("sub_project"),
    [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* { return new QDStSubProject(e, v, p, a); });

// Runs a step with the sub-project's directory as the process's current one.
template <typename Step>
void inDirectory(const QString& dir, Step step) {
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir);
  step();
  QDir::setCurrent(previous);
}
}  // namespace

QDStSubProject::QDStSubProject(const QString& fileName, QDStData* parent, QDStData* after)
    : QDStProject(fileName, parent, after) {
  m_unload = !isOpen();
  setDeletable(true);
}

QDStSubProject::QDStSubProject(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStProject(QString(), QString(), parent, after) {
  QDStData::init(element.firstChildElement(), version);
  init(element, version);
  setDeletable(true);
}

void QDStSubProject::init(const QDomElement& element, int) {
  if (!CHECK_TAG(element, QStringLiteral("sub_project"))) return;
  const QDomElement file = element.firstChildElement(QStringLiteral("project_file"));
  if (!CHECK_TAG(file, QStringLiteral("project_file"))) return;
  QString path = xmlValueToString(file.text());
  QDStData* p = parent();
  auto* parentProject = p ? qobject_cast<QDStProject*>(p->project()) : nullptr;
  if (QFileInfo(path).isRelative() && parentProject) path = parentProject->directory() + QDir::separator() + path;
  const QFileInfo info(path);
  setFilename(info.fileName());
  setDirectory(QDFileUtil::cleanDirPath(info.absolutePath()));
  const QDomElement unload = element.firstChildElement(QStringLiteral("unload"));
  if (!unload.isNull()) m_unload = unload.text() == QLatin1String("true");
}

QString QDStSubProject::referencePath() const {
  QDStData* p = parent();
  auto* parentProject = p ? qobject_cast<QDStProject*>(p->project()) : nullptr;
  if (!parentProject) return path();
  return QDFileUtil::absPathToRelative(parentProject->directory(), path());
}

void QDStSubProject::write(QTextStream& s, int level) {
  indentXML(s, level);
  s << "<sub_project>\n";
  QDStData::write(s, level + 1);
  const QString reference = referencePath();
  qCWarning(lcModelTrace, "sub project path = %s ", qPrintable(reference));
  toStream(s, QStringLiteral("project_file"), stringToXMLValue(reference), level + 1);
  toStream(s, QStringLiteral("unload"), boolToXMLValue(m_unload), level + 1);
  indentXML(s, level);
  s << "</sub_project>\n";
}

bool QDStSubProject::saveProject() {
  if (!isOpen()) return true;
  if (!QDStProject::saveProject()) {
    displayMessage(MessageConsole, tr("Unable to write the project\n%1").arg(path()));
    return false;
  }
  return true;
}

void QDStSubProject::save() { saveProject(); }

void QDStSubProject::load() {
  if (isOpen()) return;
  QDStUserInterface::current()->setWaitCursor(true);
  loadProjectFile();
  QDStUserInterface::current()->setWaitCursor(false);
  m_unload = !isOpen();
}

void QDStSubProject::unload() {
  if (!isOpen()) return;
  if (isModified() && isValid()) {
    const auto answer = QDStUserInterface::current()->question(
        caption(), tr("%1\nThe project files have been modified.\nDo you want to save the modifications?").arg(filename()));
    if (answer == QDStUserInterface::Cancel) return;
    if (answer == QDStUserInterface::Yes) save();
  }
  close();
  m_unload = !isOpen();
}

QDStConfiguration* QDStSubProject::inheritConfiguration(const QDStConfiguration* c) const {
  if (!c) return nullptr;
  for (QDStConfiguration* own : configurationList())
    if (own == c) {
      QDStNode* p = toNode(parent());
      return p ? p->configuration(own->name()) : nullptr;
    }
  return nullptr;
}

bool QDStSubProject::acceptDrop(QDStData* item) const { return isOpen() && QDStProject::acceptDrop(item); }

QMenu* QDStSubProject::addChildPopupMenu(QWidget* parent) {
  return isOpen() ? QDStProject::addChildPopupMenu(parent) : nullptr;
}

void QDStSubProject::buildNode() {
  inDirectory(directory(), [this] { QDStProject::buildNode(); });
}

void QDStSubProject::executeNode() {
  inDirectory(directory(), [this] { QDStProject::executeNode(); });
}

void QDStSubProject::doubleClickAction() {
  if (isOpen()) {
    openReportById(getViewerIdByName(QStringLiteral("All_Report")), true);
    return;
  }
  displayMessage(BuildConsole,
                 tr("Opening of Generic Project Node Reports %1 FAILED.\nPlease load it first.\n").arg(name()));
}

void QDStSubProject::del() {
  const auto answer = QDStUserInterface::current()->question(
      caption(), tr("%1\nRemove the project file from the file system ?").arg(filename()));
  if (answer == QDStUserInterface::Cancel) return;
  const QString file = path();
  close();
  if (answer == QDStUserInterface::Yes) QFile::remove(file);
  QDStNode::del();
}
