// The curve viewer plug-in (kolvanekvx): opens "*.kvx" curve tables in curve
// viewer windows and owns the viewer preferences of the process.
#include "qdkvxpref.h"
#include "qdkvxviewer.h"

#include "plugins/qdstwindowplugins.h"

#include <QCoreApplication>

class QDStKvxPlugin : public QDStViewerPluginBase {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "kolvanekvx.json")
public:
  Q_INVOKABLE QDStKvxPlugin() = default;
  QString name() const override { return QStringLiteral("Kvx"); }
  QString description() const override { return tr("The Graphic Viewer", "KVX Plugin Description"); }
  QString author() const override { return tr("The makers of Kolvane", "KVX Plugin Author"); }
  QString version() const override { return tr("Version 1.0.0", "KVX Plugin Version"); }
  void initialize(QUnknownInterface* component, QDRes* settings) override {
    static bool done = false;
    if (done) return;
    done = true;
    StudioInterface* studio = studioInterfaceOf(component);
    QDKVXViewer::setStudio(studio);
    QDKVXPref* pref = QDKVXPref::instance();
    if (studio) studio->addResourceProducer(pref);
    if (settings && settings->toResGroup())
      if (QDRes* group = settings->toResGroup()->child() ? settings->toResGroup()->child()->search("kvx_viewer") : nullptr)
        pref->fromResources(group);
    m_initialized = true;
  }
  PreferenceItem* preferenceSettings() override { return m_initialized ? QDKVXPref::instance()->generalPage() : nullptr; }
  QStringList accept() override { return {QStringLiteral("*.kvx")}; }
  QStringList filters() override { return {tr("Graphic files", "KVX Plugin File Filter") + QStringLiteral(" (*.kvx)")}; }
  QDStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override {
    auto* window = new QDKVXViewer(parent, name);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFiles(&files, nullptr, 0);
    return window;
  }
  QDStViewerWindow* openedWindow(const QString&) override { return nullptr; }
  void connectAccepted(QObject* sender, const char* signal) override {
    if (m_initialized) QObject::connect(sender, signal, QDKVXPref::instance(), SLOT(prefDialogAccepted()));
  }
  void connectRejected(QObject* sender, const char* signal) override {
    if (m_initialized) QObject::connect(sender, signal, QDKVXPref::instance(), SLOT(prefDialogRejected()));
  }
  QString pluginName() override { return tr("Halcyra Kolvane Graphic Viewer", "Plugin Name"); }
  QString pluginIcon() override { return QString(); }
  QString pluginDescription() override { return tr("Halcyra Kolvane Graphic Viewer Description", "Plugin Description"); }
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

#include "kvxplugin.moc"
