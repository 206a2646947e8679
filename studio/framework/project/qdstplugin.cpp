// Component interfaces of the plug-ins, the node plug-in centre and the
// studio interface.
#include "project/qdstplugin.h"

#include "plugins/qdstpluginmanager.h"

QUnknownInterface::~QUnknownInterface() = default;
StudioInterface::~StudioInterface() = default;

long QDStStaticInterface::queryInterface(const QUuid& id, QUnknownInterface** result) {
  if (!result) return -1;
  *result = nullptr;
  if (!interfaceIds().contains(id)) return -1;
  addRef();
  *result = this;
  return 0;
}

QDStNodePluginCenter* QDStNodePluginCenter::nodePluginCenter() {
  static QDStNodePluginCenter center;
  // Filled once from the plug-in libraries on the application's library paths.
  static bool scanned = false;
  if (!scanned) {
    scanned = true;
    QDStPluginManager::scanNodePlugins(&center, QDStPluginManager::libraryPaths());
  }
  return &center;
}

void QDStNodePluginCenter::registerComponent(const QString& feature, const QUuid& interfaceId,
                                             QUnknownInterface* component) {
  if (component) m_entries.append({feature, interfaceId, component});
}

void QDStNodePluginCenter::unregisterComponent(QUnknownInterface* component) {
  m_entries.removeIf([component](const Entry& e) { return e.component == component; });
}

QStringList QDStNodePluginCenter::featureList(const QUuid& interfaceId) const {
  QStringList list;
  for (const Entry& e : m_entries)
    if (e.id == interfaceId && !list.contains(e.feature)) list.append(e.feature);
  return list;
}

long QDStNodePluginCenter::queryComponentInterface(const QString& feature, const QUuid& interfaceId,
                                                   QUnknownInterface** result) {
  if (!result) return -1;
  *result = nullptr;
  ++m_queries;
  if (interfaceId != QDStInterfaceId::node && interfaceId != QDStInterfaceId::tag &&
      interfaceId != QDStInterfaceId::configuration && interfaceId != QDStInterfaceId::environment)
    return -1;
  for (const Entry& e : m_entries) {
    if (e.feature != feature) continue;
    if (e.id == interfaceId) {
      e.component->addRef();
      *result = e.component;
      return 0;
    }
    // A configuration plug-in answers for its environment interface.
    if (interfaceId == QDStInterfaceId::environment && e.component->queryInterface(interfaceId, result) == 0)
      return 0;
  }
  return 0;
}
