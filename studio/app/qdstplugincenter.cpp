// Discovery of the studio's plug-ins and lookups by feature.
#include "qdstplugincenter.h"

#include "plugins/qdstplugininterfaces.h"
#include "plugins/qdstpluginmanager.h"
#include "qdstudio.h"
#include "qdstudiointerfaceimpl.h"
#include "toolkit/qdinstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QDStPluginCenter* g_center = nullptr;
}

QList<QUuid> QDStPluginCenter::managedInterfaces() {
  using namespace QDStInterfaceId;
  return {studioPlugin, activity, project, viewer, import, exporter, pluginInformation};
}

QDStPluginCenter* QDStPluginCenter::instance() {
  if (!g_center) g_center = new QDStPluginCenter;
  return g_center;
}

void QDStPluginCenter::resetInstance() {
  delete g_center;
  g_center = nullptr;
}

QDStPluginCenter::QDStPluginCenter() {
  m_studio = new QDStudioInterfaceImpl(this);
  QStringList paths = QCoreApplication::libraryPaths();
  const QString program = QDStudio::studio() ? QDStudio::studio()->programPath() : QString();
  for (const QString& dir : QDInstall::pluginsDirList(program)) {
    const QString bin = dir + QLatin1Char('/') + QDInstall::binarySubDir(program);
    if (QFileInfo(bin).isDir() && !paths.contains(bin)) paths.append(bin);
  }
  for (const QUuid& id : managedInterfaces()) {
    m_managers.push_back(std::make_unique<QDStPluginManager>(id, paths));
    m_features.push_back(m_managers.back()->featureList());
  }
}

QDStPluginCenter::~QDStPluginCenter() {
  delete static_cast<QDStudioInterfaceImpl*>(m_studio);
}

QDStPluginManager* QDStPluginCenter::manager(const QUuid& id) const {
  for (const auto& m : m_managers)
    if (m->interfaceId() == id) return m.get();
  return nullptr;
}

QStringList QDStPluginCenter::featureList(const QUuid& id) const {
  const QList<QUuid> ids = managedInterfaces();
  const int i = int(ids.indexOf(id));
  return i < 0 ? QStringList() : m_features[size_t(i)];
}

long QDStPluginCenter::queryInterface(const QString& feature, const QUuid& id, QUnknownInterface** result) {
  if (result) *result = nullptr;
  QDStPluginManager* m = manager(id);
  if (!m) return QDStNoInterface;
  if (!result) return 0;
  m->queryInterface(feature, result);
  return 0;
}

void QDStPluginCenter::initializePlugins(QDRes* settings) {
  if (m_initialized || !QDStudio::studio()) return;
  m_initialized = true;
  for (const QString& feature : featureList(QDStInterfaceId::studioPlugin)) {
    QUnknownInterface* component = nullptr;
    queryInterface(feature, QDStInterfaceId::studioPlugin, &component);
    if (!component) continue;
    if (auto* plugin = dynamic_cast<QDStStudioPluginInterface*>(component)) plugin->initialize(m_studio, settings);
    component->release();
  }
}

QStringList QDStPluginCenter::fileFilters(const QUuid& id) {
  QStringList filters;
  if (id != QDStInterfaceId::project && id != QDStInterfaceId::viewer) return filters;
  for (const QString& feature : featureList(id)) {
    QUnknownInterface* component = nullptr;
    queryInterface(feature, id, &component);
    if (!component) continue;
    if (id == QDStInterfaceId::project) {
      if (auto* p = dynamic_cast<ProjectInterface*>(component)) filters += p->filters();
    } else if (auto* v = dynamic_cast<QDStViewerPlugin*>(component)) {
      filters += v->filters();
    }
    component->release();
  }
  return filters;
}

QStringList QDStPluginCenter::fileFilters() {
  return fileFilters(QDStInterfaceId::project) + fileFilters(QDStInterfaceId::viewer);
}

QStringList QDStPluginCenter::errors() const {
  QStringList all;
  for (const auto& m : m_managers)
    for (const QString& e : m->errors())
      if (!all.contains(e)) all.append(e);
  return all;
}
