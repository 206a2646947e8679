// Group nodes.
#include "project/qdstnodegroup.h"

#include "project/qdstdatafactory.h"

namespace {
const QString g_icon = QStringLiteral("testgroup_xpm");

const bool g_registered = [] {
  QDStDataFactory::registerCreator(QStringLiteral("group"),
                                   [](const QDomElement& e, int v, QDStData* p, QDStData* a) -> QDStData* {
                                     return new QDStNodeGroup(e, v, p, a);
                                   });
  QDStDataFactory::registerNodeMaker(QStringLiteral("group"), [](const QString& n, QDStData* p, QDStData* a) -> QDStData* {
    return new QDStNodeGroup(n, p, a);
  });
  return true;
}();
}  // namespace

QDStNodeGroup::QDStNodeGroup(const QString& name, QDStData* parent, QDStData* after)
    : QDStNodeContainer(name, g_icon, parent, after) {}

QDStNodeGroup::QDStNodeGroup(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStNodeContainer(element, version, parent, after) {
  setIcon(g_icon);
}

QDStNodeGroup::QDStNodeGroup(QDRes* group, QDStData* parent, QDStData* after)
    : QDStNodeContainer(group, parent, after) {
  setIcon(g_icon);
}

bool QDStNodeGroup::abortBuildOnChildError(QDStNode* child) {
  return child && child->lastExecutionResult() == ExecStopped;
}

QStringList QDStNodeGroup::disableViewerList() const {
  return QDStNodeContainer::disableViewerList() << QStringLiteral("Tracer") << QStringLiteral("Kvx");
}
