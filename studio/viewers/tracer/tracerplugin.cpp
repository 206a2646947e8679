// The viewer plug-in of runtime traces: a static trace (.tsf) with its
// dynamic traces (.tdf) opens in a sequence-diagram window.
#include "qdtracer.h"
#include "qdtracerpref.h"
#include "qdtracerprefgeneral.h"
#include "project/qdstplugin.h"

#include "plugins/qdstwindowplugins.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("QDStTracerPlugin", text, comment);
}
}  // namespace

class QDStTracerPlugin : public QDStViewerPluginBase {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "kolvanetracer.json")
public:
  Q_INVOKABLE QDStTracerPlugin() = default;
  QString name() const override { return QStringLiteral("Tracer"); }
  QString description() const override { return tr("The Doderov Adovive Varoda", "Tracer Plugin Description"); }
  QString author() const override { return tr("The makers of Kolvane", "Tracer Plugin Author"); }
  QString version() const override { return tr("Version 1.0.0", "Tracer Plugin Version"); }
  void initialize(QUnknownInterface* studio, QDRes* settings) override {
    studioIFace = studioInterfaceOf(studio);
    QDTracer::initialize(settings, studioIFace);
  }
  QStringList accept() override { return {QStringLiteral("*.tsf;*.tdf"), QStringLiteral("*.tdf")}; }
  QStringList filters() override {
    return {tr("Trace files", "Tracer Plugin File Filter") + QStringLiteral(" (*.tsf;*.tdf)")};
  }
  QDStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override {
    QStringList statics, dynamics;
    auto pattern = [](const char* p) {
      return QRegularExpression(QRegularExpression::wildcardToRegularExpression(QLatin1String(p)),
                                QRegularExpression::CaseInsensitiveOption);
    };
    const QRegularExpression tsf = pattern("*.tsf"), tdf = pattern("*.tdf");
    for (const QString& f : files) {
      const QString base = QFileInfo(f).fileName();
      if (tsf.match(base).hasMatch()) statics << f;
      else if (tdf.match(base).hasMatch()) dynamics << f;
    }
    auto* window = new QDTracer(0, statics, dynamics, parent, name);
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
  }
  QDStViewerWindow* openedWindow(const QString&) override { return nullptr; }
  PreferenceItem* preferenceSettings() override { return QDTracerPref::instance()->generalPage(); }
  // The preferences dialog's OK makes every window take the settings again.
  void connectAccepted(QObject* sender, const char* signal) override {
    QObject::connect(sender, signal, QDTracerPref::instance(), SLOT(prefDialogAccepted()));
  }
  void connectRejected(QObject* sender, const char* signal) override {
    QObject::connect(sender, signal, QDTracerPref::instance(), SLOT(prefDialogRejected()));
  }
  QString pluginName() override { return tr("Kolvane Runtime Trace Viewer", "Plugin Name"); }
  QString pluginIcon() override { return QString(); }
  QString pluginDescription() override { return tr("Shows the runtime traces of Kolvane as sequence diagrams.", "Plugin Description"); }
  QString pluginCompanyName() override { return tr("The makers of Kolvane", "Plugin Company Name"); }
  QString pluginCompanyIcon() override { return QStringLiteral("logo_90x90.xpm"); }
  QString pluginCompanyDescription() override { return tr("Kolvane is a trademark of its makers.", "Plugin Company Description"); }
  QString pluginCopyRight() override { return tr("All rights reserved.", "Plugin CopyRight"); }
  QString pluginVersion() override { return tr("Version 1.1.0", "Plugin Version"); }
  QDate pluginCreation() override { return QDate::currentDate(); }

  static StudioInterface* studioIFace;
};

StudioInterface* QDStTracerPlugin::studioIFace = nullptr;

#include "tracerplugin.moc"
