// The viewer plug-in of the test-process monitor, known to the studio under
// the feature "Tpm" and bound to no file: its toolbar and its window.
#include "qdtpm.h"
#include "tpmui.h"

#include "plugins/qdstwindowplugins.h"
#include "project/qdstplugin.h"
#include "toolkit/qdpixmap.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QToolBar>

namespace {

QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("QDStTpmPlugin", text, comment);
}

}  // namespace

class QDStTpmPlugin : public QDStViewerPluginBase {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "kolvanetpm.json")
public:
  Q_INVOKABLE QDStTpmPlugin() = default;
  QString name() const override { return QStringLiteral("Tpm"); }
  QString description() const override { return tr("The Test Process Manager", "TPM Plugin Description"); }
  QString author() const override { return tr("The makers of Kolvane", "TPM Plugin Author"); }
  QString version() const override { return tr("Version 1.0.0", "TPM Plugin Version"); }
  void initialize(QUnknownInterface* component, QDRes*) override {
    if (component) tpmShared().studio = studioInterfaceOf(component);
    StudioInterface* studio = tpmShared().studio;
    auto* main = studio ? qobject_cast<QMainWindow*>(studio->mainWindow()) : nullptr;
    if (tpmShared().toolbar || !main) return;
    QToolBar* bar = main->addToolBar(QCoreApplication::translate("QDTPM", "Test Process Monitor"));
    struct Button {
      const char* icon;
      const char* tip;
      const char* tipComment;
      const char* whatsThis;
      const char* whatsThisComment;
    };
    const Button buttons[] = {
        {"tpm_clear_xpm", "Clear", "Tooltip text", "<b> Clear </b><br>Clears all graphics from the viewer window",
         "What's this text for toolbar; <x> are HTML code"},
        {"tpm_hide_xpm", "Hide Events", "Tooltop text", "<b> Hide Events </b><br>Hides all events markers in the viewer window",
         "What's this text; <x> are HTML code"},
        {"tpm_float_xpm", "Floating Schedule", "Tooltop text",
         "<b> Floating Schedule </b><br>Toggles positioning of the calendar depending on displayed values",
         "What's this text; <x> are HTML code"}};
    for (const Button& b : buttons) {
      QAction* a = bar->addAction(GETPIX(QString::fromLatin1(b.icon)), QCoreApplication::translate("QDTPM", b.tip, b.tipComment));
      a->setWhatsThis(QCoreApplication::translate("QDTPM", b.whatsThis, b.whatsThisComment));
      a->setEnabled(false);
    }
    bar->actions().last()->setCheckable(true);
    tpmShared().toolbar = bar;
  }
  QStringList accept() override { return {}; }
  QStringList filters() override { return {}; }
  QDStViewerWindow* create(QStringList&, QWidget* parent, const char* name) override {
    auto* window = new QDTPM(parent, name);
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
  }
  QDStViewerWindow* openedWindow(const QString&) override { return nullptr; }
  void connectAccepted(QObject*, const char*) override {}
  void connectRejected(QObject*, const char*) override {}
  PreferenceItem* preferenceSettings() override { return nullptr; }
  QString pluginName() override { return tr("Halcyra Kolvane Test Process Monitoring", "Plugin Name"); }
  QString pluginIcon() override { return QString(); }
  QString pluginDescription() override {
    return tr("Halcyra Kolvane Test Process Monitoring Description", "Plugin Description");
  }
  QString pluginCompanyName() override { return tr("The makers of Kolvane", "Plugin Company Name"); }
  QString pluginCompanyIcon() override { return QStringLiteral("logo_90x90.xpm"); }
  QString pluginCompanyDescription() override {
    return tr("Kolvane is a trademark of its makers.", "Plugin Company Description");
  }
  QString pluginCopyRight() override { return tr("All rights reserved.", "Plugin CopyRight"); }
  QString pluginVersion() override { return tr("Version 1.1.0", "Plugin Version"); }
  QDate pluginCreation() override { return QDate::currentDate(); }
};

#include "tpmplugin.moc"
