// The server, the services' frame, the settings, post-event and
// configuration services, the preference store, the plug-in centre and the
// studio interface of the viewer-service library.
#include "lumeserver.h"

#include "lumecenter.h"

#include "plugins/qdstplugininterfaces.h"
#include "plugins/qdstpluginmanager.h"
#include "project/qdstpreference.h"
#include "toolkit/qdres.h"

#include <QBuffer>
#include <QTextStream>
#include <QWidget>

#include <pwd.h>
#include <unistd.h>

LumeServer* LumeServer::_onlyserver = nullptr;
bool LumeServer::_initialized = false;

class LumeServerPrivate {
public:
  unsigned long initialize(StudioInterface* host) {
    LumePluginCenter::instance()->studioInterface()->setLocalIFace(host);
    return LumeResult::Success;
  }
};

LumeServer::LumeServer() : d(new LumeServerPrivate) {}
LumeServer::~LumeServer() = default;
LumeServer& LumeServer::operator=(const LumeServer& other) {
  d = other.d;
  return *this;
}

LumeServer* LumeServer::getServerInstance() {
  if (!_onlyserver) _onlyserver = new LumeServer;
  return _onlyserver;
}

unsigned long LumeServer::initialize(const QString& installPath, StudioInterface* host) {
  LumeServerPref::instance()->setInstallDir(installPath);
  const unsigned long code = getServerInstance()->d->initialize(host);
  if (code == LumeResult::Success) _initialized = true;
  return code;
}

unsigned long LumeServer::queryService(const QString& name, LumeService** service) {
  if (!service) return LumeResult::InvalidArgument;
  *service = nullptr;
  if (!_initialized) return LumeResult::NotInitialized;
  if (name.isEmpty()) return LumeResult::InvalidArgument;
  if (name == QLatin1String("LumeViewerFactoryService"))
    *service = new LumeViewerFactoryService;
  else if (name == QLatin1String("LumeViewerInfoService"))
    *service = new LumeViewerInfoService;
  else if (name == QLatin1String("LumeViewerSettingsService"))
    *service = new LumeViewerSettingsService;
  else if (name == QLatin1String("LumePostEventService"))
    *service = new LumePostEventService;
  else if (name == QLatin1String("LumeServerConfService"))
    *service = new LumeServerConfService;
  else
    return LumeResult::UnknownService;
  return LumeResult::Success;
}

LumeService::~LumeService() = default;

// Every service keeps a private part without data; a copy makes its own.
#define LUME_SERVICE_FRAME(Service)                                                   \
  class Service##Private {};                                                         \
  Service::Service() : d(new Service##Private) {}                                    \
  Service::Service(const Service&) : LumeService(), d(new Service##Private) {}       \
  Service& Service::operator=(const Service&) { return *this; }                      \
  Service::~Service() { delete d; }

LUME_SERVICE_FRAME(LumeViewerFactoryService)
LUME_SERVICE_FRAME(LumeViewerInfoService)
LUME_SERVICE_FRAME(LumeViewerSettingsService)
LUME_SERVICE_FRAME(LumePostEventService)
LUME_SERVICE_FRAME(LumeServerConfService)

unsigned long LumeServerConfService::setInstallDir(const QString& path) {
  LumeServerPref::instance()->setInstallDir(path);
  return LumeResult::Success;
}

unsigned long LumePostEventService::resize(QObject* object, int width, int height) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return LumeResult::InvalidArgument;
  widget->resize(width, height);
  return LumeResult::Success;
}

unsigned long LumePostEventService::close(QObject* object) {
  if (!object) return LumeResult::InvalidArgument;
  delete object;
  return LumeResult::Success;
}

QStringList LumeViewerSettingsService::getViewerSettingsList() {
  return LumePluginCenter::instance()->featureList(QDStInterfaceId::viewer);
}

namespace {

// The settings side of a feature (referenced), or null.
QDStStudioPluginInterface* settingsSide(const QString& feature) {
  QUnknownInterface* iface = nullptr;
  LumePluginCenter::instance()->queryInterface(feature, QDStInterfaceId::studioPlugin, &iface);
  auto* settings = dynamic_cast<QDStStudioPluginInterface*>(iface);
  if (!settings && iface) iface->release();
  return settings;
}

template <typename Call>
void forEachSettingsSide(const QString& feature, Call call) {
  const QStringList features =
      feature.isNull() ? LumePluginCenter::instance()->featureList(QDStInterfaceId::viewer) : QStringList{feature};
  for (const QString& f : features) {
    if (QDStStudioPluginInterface* settings = settingsSide(f)) {
      call(settings);
      settings->release();
    }
  }
}

}  // namespace

PreferenceItem* LumeViewerSettingsService::getSettingsStructure(const QString& feature) {
  QDStStudioPluginInterface* settings = settingsSide(feature);
  if (!settings) return nullptr;
  PreferenceItem* item = settings->preferenceSettings();
  settings->release();
  return item;
}

void LumeViewerSettingsService::connectAccepted(QObject* receiver, const char* signal, const QString& feature) {
  forEachSettingsSide(feature, [&](QDStStudioPluginInterface* s) { s->connectAccepted(receiver, signal); });
}

void LumeViewerSettingsService::connectRejected(QObject* receiver, const char* signal, const QString& feature) {
  forEachSettingsSide(feature, [&](QDStStudioPluginInterface* s) { s->connectRejected(receiver, signal); });
}

QString LumeViewerSettingsService::getPreferencesData() { return LumeServerPref::instance()->preferencesText(); }

void LumeViewerSettingsService::setPreferencesData(const QString& text) {
  QDRes* tree = QDRes::readText(text.toUtf8(), QStringLiteral("LumeResources"));
  if (!tree) qWarning("LumeServerPref::setPluginsPref:  QDRes == NULL");
  LumePluginCenter::instance()->setup(tree);
  delete tree;
}

// ---- the preference store

LumeServerPref* LumeServerPref::instance() {
  static QPointer<LumeServerPref> pref;
  if (!pref) {
    pref = new LumeServerPref;
    pref->setObjectName(QStringLiteral("LumeServerPref"));
  }
  return pref;
}

QString LumeServerPref::preferencesText() const {
  QDRes* first = nullptr;
  QDRes* last = nullptr;
  for (QDResProducer* provider : m_providers) {
    QDRes* tree = provider->toResources(QByteArray());
    if (!tree) continue;
    if (last)
      last->setNext(tree);
    else
      first = tree;
    last = tree;
  }
  QDResGroup group("LumeResources", first);
  QString text;
  {
    QTextStream out(&text);
    group.write(out, QString());
  }
  qsizetype cut = text.lastIndexOf(u'\n');
  if (cut < 0) cut = text.lastIndexOf(u'}');
  return cut < 0 ? QString() : text.left(cut + 1);
}

// ---- the plug-in centre

LumePluginCenter* LumePluginCenter::instance() {
  static LumePluginCenter* center = nullptr;
  if (!center) center = new LumePluginCenter;
  return center;
}

LumePluginCenter::LumePluginCenter() {
  setObjectName(QStringLiteral("LumePluginCenter"));
  m_interface = new LumeInterfaceImpl;
  const QStringList paths = QDStPluginManager::libraryPaths();
  m_settings = std::make_unique<QDStPluginManager>(QDStInterfaceId::studioPlugin, paths);
  m_viewers = std::make_unique<QDStPluginManager>(QDStInterfaceId::viewer, paths);
  m_viewerFeatures = m_viewers->featureList();
  m_generic = std::make_unique<QDStPluginManager>(QDStInterfaceId::pluginInformation, paths);
  m_genericFeatures = m_generic->featureList();
}

LumePluginCenter::~LumePluginCenter() = default;

QDStPluginManager* LumePluginCenter::manager(const QUuid& id) const {
  if (id == QDStInterfaceId::studioPlugin) return m_settings.get();
  if (id == QDStInterfaceId::viewer) return m_viewers.get();
  if (id == QDStInterfaceId::pluginInformation) return m_generic.get();
  return nullptr;
}

QStringList LumePluginCenter::featureList(const QUuid& id) const {
  if (id == QDStInterfaceId::studioPlugin || id == QDStInterfaceId::viewer) return m_viewerFeatures;
  if (id == QDStInterfaceId::pluginInformation) return m_genericFeatures;
  return {};
}

unsigned long LumePluginCenter::queryInterface(const QString& feature, const QUuid& id, QUnknownInterface** result) {
  if (!result) return LumeResult::InvalidArgument;
  *result = nullptr;
  QDStPluginManager* m = manager(id);
  if (!m) return LumeResult::NoInterface;
  m->queryInterface(feature, result);
  return LumeResult::Success;
}

void LumePluginCenter::setup(QDRes* settings) {
  if (m_setUp) return;
  m_setUp = true;
  for (const QString& feature : m_viewerFeatures) {
    QUnknownInterface* iface = nullptr;
    m_settings->queryInterface(feature, &iface);
    if (auto* side = dynamic_cast<QDStStudioPluginInterface*>(iface)) side->initialize(m_interface, settings);
    if (iface) iface->release();
  }
}

// ---- the studio interface of the plug-ins

LumeInterfaceImpl::LumeInterfaceImpl() { setObjectName(QStringLiteral("LumeInterfaceImpl")); }

void LumeInterfaceImpl::setLocalIFace(StudioInterface* host) {
  m_host = host;
  if (host) m_pixmaps.insertDirectory(host->pixmapDir());
}

long LumeInterfaceImpl::queryInterface(const QUuid& id, QUnknownInterface** result) {
  if (!result) return static_cast<long>(LumeResult::InvalidArgument);
  *result = nullptr;
  if (id == QDStInterfaceId::unknown || id == QDStInterfaceId::studio) {
    *result = this;
    return 0;
  }
  return static_cast<long>(LumeResult::NoInterface);
}

void LumeInterfaceImpl::queryFeatureInterface(const QString& feature, const QUuid& id, QUnknownInterface** result) {
  LumePluginCenter::instance()->queryInterface(feature, id, result);
}

long LumeInterfaceImpl::queryPluginInterface(const QString& feature, const QUuid& id, QUnknownInterface** result) {
  return static_cast<long>(LumePluginCenter::instance()->queryInterface(feature, id, result));
}

QStringList LumeInterfaceImpl::featureList(const QUuid& id) { return LumePluginCenter::instance()->featureList(id); }

QString LumeInterfaceImpl::userName() {
  // The name of the account the process runs under.
  if (const passwd* pw = getpwuid(geteuid())) return QString::fromLocal8Bit(pw->pw_name);
  return QString();
}

void LumeInterfaceImpl::addResourceProducer(QDResProducer* provider) {
  if (provider) LumeServerPref::instance()->addProvider(provider);
}

QString LumeInterfaceImpl::pixmapPath(const QString& fileName) { return m_pixmaps.getPathByFileName(fileName); }

QPixmap LumeInterfaceImpl::pixmapByName(const QString& fileName) {
  return m_pixmaps.getPixmapByFilePath(m_pixmaps.getPathByFileName(fileName));
}

// What the host does when there is one; nothing, null or empty otherwise.
void LumeInterfaceImpl::openFiles(const QStringList& files) {
  if (m_host) m_host->openFiles(files);
}
void LumeInterfaceImpl::addFileFilter(const QString& filter) {
  if (m_host) m_host->addFileFilter(filter);
}
void LumeInterfaceImpl::addWindow(QWidget* window) {
  if (m_host) m_host->addWindow(window);
}
void LumeInterfaceImpl::addOutputPage(QWidget* page, const QString& label, int index) {
  if (m_host) m_host->addOutputPage(page, label, index);
}
void LumeInterfaceImpl::showOutputPage(QWidget* page) {
  if (m_host) m_host->showOutputPage(page);
}
void LumeInterfaceImpl::openLink(const QString& link, int kind, bool raise) {
  if (m_host) m_host->openLink(link, kind, raise);
}
void LumeInterfaceImpl::openFile(const QString& text, int kind, int flag) {
  if (m_host) m_host->openFile(text, kind, flag);
}
ProjectInterface* LumeInterfaceImpl::projectInterface() { return m_host ? m_host->projectInterface() : nullptr; }
QWidget* LumeInterfaceImpl::mainWindow() { return m_host ? m_host->mainWindow() : nullptr; }
QWidget* LumeInterfaceImpl::workspace() { return m_host ? m_host->workspace() : nullptr; }
QDILogMonitor* LumeInterfaceImpl::logMonitor() { return m_host ? m_host->logMonitor() : nullptr; }
QDILogMonitor* LumeInterfaceImpl::buildConsole() { return m_host ? m_host->buildConsole() : nullptr; }
QDILogMonitor* LumeInterfaceImpl::messageConsole() { return m_host ? m_host->messageConsole() : nullptr; }
QString LumeInterfaceImpl::libraryDir() { return m_host ? m_host->libraryDir() : QString(); }
QString LumeInterfaceImpl::pixmapDir() { return m_host ? m_host->pixmapDir() : QString(); }
QString LumeInterfaceImpl::scriptsDir() { return m_host ? m_host->scriptsDir() : QString(); }
QString LumeInterfaceImpl::pluginsDir() { return m_host ? m_host->pluginsDir() : QString(); }
QString LumeInterfaceImpl::syntaxDir() { return m_host ? m_host->syntaxDir() : QString(); }
QString LumeInterfaceImpl::binaryDir() { return m_host ? m_host->binaryDir() : QString(); }
QString LumeInterfaceImpl::helpDir() { return m_host ? m_host->helpDir() : QString(); }
QString LumeInterfaceImpl::targetDir() { return m_host ? m_host->targetDir() : QString(); }
QString LumeInterfaceImpl::installDir() {
  return m_host ? m_host->installDir() : LumeServerPref::instance()->installDir();
}
int LumeInterfaceImpl::port() { return m_host ? m_host->port() : 10000; }
