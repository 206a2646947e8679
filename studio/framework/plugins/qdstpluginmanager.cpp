// Plug-in libraries found by their metadata, loaded on first use.
#include "plugins/qdstpluginmanager.h"

#include "plugins/qdstplugincomponent.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

struct QDStPluginManager::Library {
  QString file;
  QStringList features;
  std::unique_ptr<QPluginLoader> loader;
  // The component's unknown interface, held while the manager lives.
  QUnknownInterface* unknown = nullptr;
  bool failed = false;
};

namespace {

QStringList stringsOf(const QJsonValue& value) {
  QStringList list;
  for (const QJsonValue& v : value.toArray()) list.append(v.toString());
  return list;
}

}  // namespace

QDStPluginManager::QDStPluginManager(const QUuid& interfaceId, const QStringList& directories) : m_id(interfaceId) {
  for (const QString& directory : directories) {
    const QFileInfoList files = QDir(directory).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
      if (!QLibrary::isLibrary(info.fileName())) continue;
      auto loader = std::make_unique<QPluginLoader>(info.absoluteFilePath());
      const QJsonObject meta = loader->metaData();
      if (meta.value(QStringLiteral("IID")).toString() != QStringLiteral(QDStPluginBase_iid)) continue;
      const QJsonObject data = meta.value(QStringLiteral("MetaData")).toObject();
      bool answers = false;
      for (const QString& id : stringsOf(data.value(QStringLiteral("interfaces"))))
        answers = answers || QUuid::fromString(id) == m_id;
      if (!answers) continue;
      auto library = std::make_unique<Library>();
      library->file = info.absoluteFilePath();
      library->features = stringsOf(data.value(QStringLiteral("features")));
      library->loader = std::move(loader);
      m_libraries.push_back(std::move(library));
    }
  }
}

QDStPluginManager::~QDStPluginManager() {
  for (auto& library : m_libraries)
    if (library->unknown) library->unknown->release();
}

QStringList QDStPluginManager::featureList() const {
  QStringList list;
  for (const auto& library : m_libraries) list.append(library->features);
  return list;
}

QDStPluginManager::Library* QDStPluginManager::find(const QString& feature) const {
  for (const auto& library : m_libraries)
    if (library->features.contains(feature)) return library.get();
  return nullptr;
}

QString QDStPluginManager::library(const QString& feature) const {
  Library* library = find(feature);
  return library ? library->file : QString();
}

long QDStPluginManager::queryInterface(const QString& feature, QUnknownInterface** result) {
  if (!result) return QDStNoInterface;
  *result = nullptr;
  Library* library = find(feature);
  if (!library || library->failed) return 0;
  if (!library->unknown) {
    auto* plugin = qobject_cast<QDStPluginBase*>(library->loader->instance());
    library->unknown = plugin ? plugin->instantiate() : nullptr;
    if (!library->unknown) {
      library->failed = true;
      const QString reason = library->loader->isLoaded() ? QStringLiteral("no studio plug-in class with an invokable constructor")
                                                         : library->loader->errorString();
      m_errors.append(library->file + QStringLiteral(": ") + reason);
      return 0;
    }
  }
  library->unknown->queryInterface(m_id, result);
  return 0;
}

QStringList QDStPluginManager::libraryPaths() { return QCoreApplication::libraryPaths(); }

void QDStPluginManager::scanNodePlugins(QDStNodePluginCenter* center, const QStringList& directories) {
  struct Kind {
    QUuid id;
    QString prefix;
  };
  const Kind kinds[] = {{QDStInterfaceId::node, QStringLiteral("node:")},
                        {QDStInterfaceId::tag, QStringLiteral("tag:")},
                        {QDStInterfaceId::configuration, QStringLiteral("conf:")},
                        {QDStInterfaceId::environment, QStringLiteral("conf:")}};
  // The managers live as long as the process: the centre's caches are fixed.
  static std::vector<std::unique_ptr<QDStPluginManager>> managers;
  QDStPluginManager* nodes = nullptr;
  QStringList nodeFeatures;
  for (const Kind& kind : kinds) {
    managers.push_back(std::make_unique<QDStPluginManager>(kind.id, directories));
    QDStPluginManager* manager = managers.back().get();
    if (kind.id == QDStInterfaceId::node) nodes = manager;
    for (const QString& feature : manager->featureList()) {
      if (!feature.startsWith(kind.prefix)) continue;
      QUnknownInterface* iface = nullptr;
      manager->queryInterface(feature, &iface);
      // The centre keeps the reference the manager gave.
      if (iface) center->registerComponent(feature.mid(kind.prefix.size()), kind.id, iface);
      if (kind.id == QDStInterfaceId::node) nodeFeatures.append(feature);
    }
  }
  for (const QString& feature : nodeFeatures) {
    QUnknownInterface* iface = nullptr;
    nodes->queryInterface(feature, &iface);
    if (auto* node = dynamic_cast<QDStTestNodeInterface*>(iface)) node->startUp();
    if (iface) iface->release();
  }
}
