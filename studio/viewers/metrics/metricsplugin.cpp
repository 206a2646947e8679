// The metrics viewer plug-in (kolvanemvi): opens "*.met" metrics files in
// metrics viewer windows and owns the viewer preferences of the process.
#include "qmetricpref.h"
#include "qmetricviewer.h"

#include "plugins/qdstwindowplugins.h"

#include <QCoreApplication>

class QDStRuzPlugin : public QDStViewerPluginBase {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "kolvanemvi.json")
public:
  Q_INVOKABLE QDStRuzPlugin() = default;
  // The studio, once an initialisation has received it.
  static StudioInterface* studioIFace;

  QString name() const override { return QStringLiteral("Ruz"); }
  QString description() const override { return tr("The Metric Viewer", "RUZ Plugin Description"); }
  QString author() const override { return tr("The makers of Kolvane", "RUZ Plugin Author"); }
  QString version() const override { return tr("Version 1.0.0", "RUZ Plugin Version"); }
  void initialize(QUnknownInterface* component, QDRes* settings) override {
    if (component && !studioIFace) studioIFace = studioInterfaceOf(component);
    loadMetricViewerSettings(settings, studioIFace);
    m_initialized = true;
  }
  QStringList accept() override { return {QStringLiteral("*.met")}; }
  QStringList filters() override { return {tr("Metric", "RUZ File Extended Filters") + QStringLiteral(" (*.met)")}; }
  QDStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override {
    QStringList copy = files;
    return new QMetricViewer(parent, name, Qt::WindowFlags(), &copy);
  }
  QDStViewerWindow* openedWindow(const QString&) override { return nullptr; }
  // The preference object exists once the plug-in is initialised.
  void connectAccepted(QObject* sender, const char* signal) override {
    if (m_initialized) QObject::connect(sender, signal, QMetricPref::instance(), SLOT(prefDialogAccepted()));
  }
  void connectRejected(QObject* sender, const char* signal) override {
    if (m_initialized) QObject::connect(sender, signal, QMetricPref::instance(), SLOT(prefDialogRejected()));
  }
  PreferenceItem* preferenceSettings() override {
    return m_initialized ? QMetricPref::instance()->generalPage() : nullptr;
  }
  QString pluginName() override { return tr("Halcyra Kolvane Metric Viewer", "Plugin Name"); }
  QString pluginIcon() override { return QString(); }
  QString pluginDescription() override { return tr("Halcyra Kolvane Metric Viewer Description", "Plugin Description"); }
  QString pluginCompanyName() override { return tr("The makers of Kolvane", "Plugin Company Name"); }
  QString pluginCompanyIcon() override { return QStringLiteral("logo_90x90.xpm"); }
  QString pluginCompanyDescription() override {
    return tr("Kolvane is a trademark of its makers.", "Plugin Company Description");
  }
  QString pluginCopyRight() override { return tr("All rights reserved.", "Plugin CopyRight"); }
  QString pluginVersion() override { return tr("Version 1.1.0", "Plugin Version"); }
  QDate pluginCreation() override { return QDate::currentDate(); }

private:
  bool m_initialized = false;
};

StudioInterface* QDStRuzPlugin::studioIFace = nullptr;

#include "metricsplugin.moc"
