// The coverage viewer plug-in (kolvanecvi, feature "Duv"): one window per
// request over coverage descriptions (*.fdc) and traces (*.tio).
#include "qdcvi.h"
#include "qdduvpref.h"

#include "plugins/qdstwindowplugins.h"
#include "project/qdstplugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QToolBar>

namespace {
QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("QDStDuvPlugin", text, comment);
}
}  // namespace

class QDStDuvPlugin : public QDStViewerPluginBase {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "kolvanecvi.json")
public:
  Q_INVOKABLE QDStDuvPlugin() = default;
  QString name() const override { return QStringLiteral("Duv"); }
  QString description() const override { return tr("The Code Coverage Viewer", "DUV Plugin Description"); }
  QString author() const override { return tr("The makers of Kolvane", "DUV Plugin Author"); }
  QString version() const override { return tr("Version 1.0.0", "DUV Plugin Version"); }
  void initialize(QUnknownInterface* component, QDRes* settings) override {
    QDCVIShared& shared = QDCVIShared::instance();
    StudioInterface* studio = studioInterfaceOf(component);
    if (studio && !shared.toolbar)
      if (auto* main = qobject_cast<QMainWindow*>(studio->mainWindow())) {
        shared.toolbar = new QToolBar(QCoreApplication::translate("QDCVI", "Code Coverage Toolbar"), main);
        main->addToolBar(Qt::TopToolBarArea, shared.toolbar);
        shared.toolbar->show();
      }
    shared.setUp(studio, settings);
  }
  PreferenceItem* preferenceSettings() override {
    QDDuvPref* pref = QDCVIShared::instance().pref;
    return pref ? pref->generalPage() : nullptr;
  }
  QStringList accept() override { return {QStringLiteral("*.fdc;*.tio"), QStringLiteral("*.fdc")}; }
  QStringList filters() override { return {tr("Code Coverage", "TVI Plugin Version") + QStringLiteral(" (*.fdc;*.tio)")}; }
  QDStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override {
    QStringList descriptions, traces;
    for (const QString& file : files) {
      // By the name's suffix: a wildcard's `*` does not reach over the `/` of a full path.
      const QString suffix = QFileInfo(file).suffix();
      if (suffix.compare(QLatin1String("fdc"), Qt::CaseInsensitive) == 0) descriptions.append(file);
      else if (suffix.compare(QLatin1String("tio"), Qt::CaseInsensitive) == 0) traces.append(file);
    }
    auto* window = new QDCVI(parent, name, descriptions, traces);
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
  }
  QDStViewerWindow* openedWindow(const QString&) override { return nullptr; }
  void connectAccepted(QObject* sender, const char* signal) override {
    if (QDDuvPref* pref = QDCVIShared::instance().pref) QObject::connect(sender, signal, pref, SLOT(prefDialogAccepted()));
  }
  void connectRejected(QObject* sender, const char* signal) override {
    if (QDDuvPref* pref = QDCVIShared::instance().pref) QObject::connect(sender, signal, pref, SLOT(prefDialogRejected()));
  }
  QString pluginName() override { return tr("Halcyra Kolvane Coverage Viewer", "Plugin Name"); }
  QString pluginIcon() override { return QString(); }
  QString pluginDescription() override { return tr("Halcyra Kolvane Coverage Viewer Description", "Plugin Description"); }
  QString pluginCompanyName() override { return tr("The makers of Kolvane", "Plugin Company Name"); }
  QString pluginCompanyIcon() override { return QStringLiteral("logo_90x90.xpm"); }
  QString pluginCompanyDescription() override { return tr("Kolvane is a trademark of its makers.", "Plugin Company Description"); }
  QString pluginCopyRight() override { return tr("All rights reserved.", "Plugin CopyRight"); }
  QString pluginVersion() override { return tr("Version 1.1.0", "Plugin Version"); }
  QDate pluginCreation() override { return QDate::currentDate(); }
};

#include "cviplugin.moc"
