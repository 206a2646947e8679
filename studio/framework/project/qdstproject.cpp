// The project item.
#include "project/qdstproject.h"

#include <QDir>

namespace {
bool g_batch = false;
}  // namespace

QDStProject::QDStProject(const QString& name, const QString& directory, QDStData* parent, QDStData* after)
    : QDStNodeContainer(name, QStringLiteral("project_xpm"), parent, after) {
  m_directory = directory;
}

QDStProject::QDStProject(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStNodeContainer(element, version, parent, after) {}

QString QDStProject::directory() const {
  const QString dir = m_directory.value();
  return dir.isEmpty() ? QDir::currentPath() : dir;
}

QString QDStProject::path() const { return directory() + QDir::separator() + filename(); }

QDStData* QDStProject::addFile(const QString&) { return nullptr; }

bool QDStProject::abortBuildOnChildError(QDStNode* child) {
  return child && child->lastExecutionResult() == ExecStopped;
}

bool QDStProject::modeBatch() { return g_batch; }
void QDStProject::setModeBatch(bool on) { g_batch = on; }
