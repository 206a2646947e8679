// Component interfaces of the plug-ins, the node plug-in centre and the
// studio interface.
#include "project/qdstplugin.h"

#include "plugins/qdstplugininterfaces.h"
#include "plugins/qdstpluginmanager.h"

QUnknownInterface::~QUnknownInterface() = default;
StudioInterface::~StudioInterface() = default;

long StudioInterface::queryInterface(const QUuid& id, QUnknownInterface** result) {
  if (!result) return QDStNoInterface;
  *result = nullptr;
  // The studio's own identifier and Qt's base component identifier.
  if (id != QDStInterfaceId::studio && id != QDStInterfaceId::unknown) return QDStNoInterface;
  *result = this;
  return 0;
}

long StudioInterface::queryPluginInterface(const QString& feature, const QUuid& interfaceId,
                                           QUnknownInterface** result) {
  if (!result) return QDStNoInterface;
  *result = nullptr;
  queryFeatureInterface(feature, interfaceId, result);
  return 0;
}

// The install layout's folders under the studio's installation, or null
// when the studio does not say where it is installed.
static QString underInstall(StudioInterface* studio, const QString& sub) {
  const QString root = studio->installDir();
  return root.isEmpty() ? QString() : root + QLatin1Char('/') + sub;
}

QString StudioInterface::libraryDir() { return underInstall(this, QStringLiteral("lib")); }
QString StudioInterface::pixmapDir() { return underInstall(this, QStringLiteral("lib/pixmap")); }
QString StudioInterface::syntaxDir() { return underInstall(this, QStringLiteral("lib/syntax")); }

bool StudioInterface::connectTdfChannel(QObject* channel, QObject* receiver, const char* member) {
  if (!channel || !receiver || !member) return false;
  connectTraceChannel(channel, receiver, member);
  return true;
}

StudioInterface* studioInterfaceOf(QUnknownInterface* component) {
  if (!component) return nullptr;
  QUnknownInterface* answer = nullptr;
  if (component->queryInterface(QDStInterfaceId::studio, &answer) != 0 || !answer) return nullptr;
  // Whatever answers the studio's identifier is a StudioInterface.
  auto* studio = dynamic_cast<StudioInterface*>(answer);
  answer->release();
  return studio;
}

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
