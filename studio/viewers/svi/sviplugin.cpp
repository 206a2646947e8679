// The memory-profiling viewer plug-in: it classifies the files the studio
// hands over and opens a memory-profiling window on them.
#include "qdsvi.h"

#include "plugins/qdstwindowplugins.h"
#include "project/qdstplugin.h"

#include <QCoreApplication>
#include <QDate>

class QDStSviPlugin : public QDStViewerPluginBase {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "kolvanesvi.json")
public:
  Q_INVOKABLE QDStSviPlugin() = default;
  static StudioInterface* studioIFace;
  QString name() const override { return QStringLiteral("Svi"); }
  QString description() const override { return tr("The Memory Profiling Viewer", "SVI Plugin Description"); }
  QString author() const override { return tr("The makers of Kolvane", "SVI Plugin Author"); }
  QString version() const override { return tr("Version 1.0.0", "SVI Plugin Version"); }
  void initialize(QUnknownInterface* host, QDRes* settings) override {
    if (host) studioIFace = studioInterfaceOf(host);
    QDSVI::initialize(settings, studioIFace);
  }
  QStringList accept() override {
    return {QStringLiteral("*.tmf;*.txf"), QStringLiteral("*.tsf;*.tmf"), QStringLiteral("*.tsf;*.tmf;*.txf")};
  }
  QStringList filters() override {
    return {tr("Memory Profiling", "SVI Plugin Filters Comment") + QStringLiteral(" (*.tsf;*.tmf;*.txf)")};
  }
  QDStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override {
    return sviCreate(files, parent, name);
  }
  QDStViewerWindow* openedWindow(const QString&) override { return nullptr; }
  void connectAccepted(QObject* sender, const char* signal) override {
    if (QDSVIPref* pref = QDSVIShared::instance().pref.get()) QObject::connect(sender, signal, pref, SLOT(prefDialogAccepted()));
  }
  void connectRejected(QObject* sender, const char* signal) override {
    if (QDSVIPref* pref = QDSVIShared::instance().pref.get()) QObject::connect(sender, signal, pref, SLOT(prefDialogRejected()));
  }
  PreferenceItem* preferenceSettings() override {
    QDSVIPref* pref = QDSVIShared::instance().pref.get();
    return pref ? pref->pages() : nullptr;
  }
  QString pluginName() override { return tr("Halcyra Kolvane Scourel Viewer", "Plugin Name"); }
  QString pluginIcon() override { return QString(); }
  QString pluginDescription() override { return tr("Halcyra Kolvane Scourel Viewer Description", "Plugin Description"); }
  QString pluginCompanyName() override { return tr("Halcyra Software", "Plugin Company Name"); }
  QString pluginCompanyIcon() override { return QStringLiteral("logo_90x90.xpm"); }
  QString pluginCompanyDescription() override {
    return tr("Kolvane is a trademark of its makers.", "Plugin Company Description");
  }
  QString pluginCopyRight() override { return tr("All rights reserved.", "Plugin CopyRight"); }
  QString pluginVersion() override { return tr("Version 1.1.0", "Plugin Version"); }
  QDate pluginCreation() override { return QDate::currentDate(); }
};

StudioInterface* QDStSviPlugin::studioIFace = nullptr;

#include "sviplugin.moc"
