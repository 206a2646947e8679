// The performance-profiling viewer plug-in: it opens a performance-profiling
// window on the ".tsf" and ".tzf" files the studio hands over.
#include "qdtvi.h"

#include "plugins/qdstwindowplugins.h"
#include "project/qdstplugin.h"

#include <QCoreApplication>
#include <QDate>

class QDStTviPlugin : public QDStViewerPluginBase {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "kolvanetvi.json")
public:
  Q_INVOKABLE QDStTviPlugin() = default;
  static StudioInterface* studioIFace;
  QString name() const override { return QStringLiteral("Tvi"); }
  QString description() const override { return tr("The Performance Profiling Viewer", "TVI Plugin Description"); }
  QString author() const override { return tr("The makers of Kolvane", "TVI Plugin Author"); }
  QString version() const override { return tr("Version 1.0.0", "TVI Plugin Version"); }
  void initialize(QUnknownInterface* host, QDRes* settings) override {
    if (host) studioIFace = studioInterfaceOf(host);
    loadTraceConfiguration(settings, studioIFace);
  }
  QStringList accept() override { return {QStringLiteral("*.tsf;*.tzf")}; }
  QStringList filters() override {
    return {tr("Performance Profiling", "TVI Plugin Version") + QStringLiteral(" (*.tsf;*.tzf)")};
  }
  QDStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override {
    qWarning("QDStTviPlugin::create ENTER");
    for (int i = 0; i < files.size(); ++i) qWarning("QDStTviPlugin::create %d", i + 1);
    QDStViewerWindow* window = tviCreate(files, parent, name);
    qWarning("QDStTviPlugin::create EXIT");
    return window;
  }
  QDStViewerWindow* openedWindow(const QString&) override { return nullptr; }
  void connectAccepted(QObject* sender, const char* signal) override {
    if (QDTVIPref* pref = QDTVIShared::instance().pref.get()) QObject::connect(sender, signal, pref, SLOT(prefDialogAccepted()));
  }
  void connectRejected(QObject* sender, const char* signal) override {
    if (QDTVIPref* pref = QDTVIShared::instance().pref.get()) QObject::connect(sender, signal, pref, SLOT(prefDialogRejected()));
  }
  PreferenceItem* preferenceSettings() override {
    QDTVIPref* pref = QDTVIShared::instance().pref.get();
    return pref ? pref->pages() : nullptr;
  }
  QString pluginName() override { return tr("Halcyra Kolvane Tallorn Viewer", "Plugin Name"); }
  QString pluginIcon() override { return QString(); }
  QString pluginDescription() override { return tr("Halcyra Kolvane Tallorn Viewer Description", "Plugin Description"); }
  QString pluginCompanyName() override { return tr("Halcyra Software", "Plugin Company Name"); }
  QString pluginCompanyIcon() override { return QStringLiteral("logo_90x90.xpm"); }
  QString pluginCompanyDescription() override {
    return tr("Kolvane is a trademark of its makers.", "Plugin Company Description");
  }
  QString pluginCopyRight() override { return tr("All rights reserved.", "Plugin CopyRight"); }
  QString pluginVersion() override { return tr("Version 1.1.0", "Plugin Version"); }
  QDate pluginCreation() override { return QDate::currentDate(); }
};

StudioInterface* QDStTviPlugin::studioIFace = nullptr;

#include "tviplugin.moc"
