// The viewer plug-in of report files, built twice: as the test-report
// viewer (kolvanereporter, "*.xrd") and, with KOLVANE_CRC defined, as the
// code-review viewer (kolvanecrc, "*.crc"). Both open the same window.
#include "qdreporter.h"
#include "project/qdstplugin.h"

#include "plugins/qdstwindowplugins.h"
#include "toolkit/qdpixmap.h"

#include <QCoreApplication>

#ifdef KOLVANE_CRC
#define REPORTER_CLASS QDStCRCPlugin
#else
#define REPORTER_CLASS QDStReporterPlugin
#endif

namespace {

struct Identity {
  const char* context;
  const char* name;
  const char* description;
  const char* descriptionComment;
  const char* pattern;
  const char* filter;
  const char* filterComment;
  const char* windowTitle;
  const char* windowTitleComment;
  const char* toolbar;
  const char* group;
  const char* pluginName;
  const char* pluginDescription;
  const char* companyDescription;
};

#ifdef KOLVANE_CRC
const Identity identity{"QDStCRCPlugin", "CRC", "The Code Review Viewer", "CRC Plugin Description", "*.crc",
                        "Code Review", "CRC Plugin Extended Filters", "Code Review", "Code Review Window Title",
                        "Code Review Toolbar", "CRC", "Kolvane Code Review Viewer",
                        "Shows the code-review reports of Kolvane.",
                        "This plug-in provides a code-review viewer for Kolvane."};
#else
const Identity identity{"QDStReporterPlugin", "Reporter", "The Reporter", "Reporter Plugin Description", "*.xrd",
                        "Report", "Reporter Plugin Extended Filters", "Test Report", "Test Report Window Title",
                        "Test Report Toolbar", "REPORTER", "Kolvane Test Report Viewer",
                        "Shows the test reports of Kolvane.", "Kolvane is a trademark of its makers."};
#endif

QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate(identity.context, text, comment);
}

}  // namespace

class REPORTER_CLASS : public QDStViewerPluginBase {
  Q_OBJECT
#ifdef KOLVANE_CRC
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "kolvanecrc.json")
#else
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "kolvanereporter.json")
#endif
public:
  Q_INVOKABLE REPORTER_CLASS() = default;
  QString name() const override { return QString::fromLatin1(identity.name); }
  QString description() const override { return tr(identity.description, identity.descriptionComment); }
  QString author() const override { return tr("The makers of Kolvane"); }
  QString version() const override { return tr("Version 1.0.0"); }
  void initialize(QUnknownInterface* studio, QDRes* settings) override {
    QDReporterShared::instance().setUp(studioInterfaceOf(studio), settings, identity.group,
                                       QCoreApplication::translate("QDReporter", identity.toolbar, "Tool bar Title"));
  }
  PreferenceItem* preferenceSettings() override {
    QDReporterPref* pref = QDReporterShared::instance().pref;
    return pref ? pref->pages() : nullptr;
  }
  QStringList accept() override { return {QString::fromLatin1(identity.pattern)}; }
  QStringList filters() override {
    return {tr(identity.filter, identity.filterComment) + QStringLiteral(" (") + QLatin1String(identity.pattern) +
            QLatin1Char(')')};
  }
  QDStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override {
    auto* window = new QDReporter(QCoreApplication::translate("QDReporter", identity.windowTitle, identity.windowTitleComment),
                                  GETPIX(QStringLiteral("reporter_xpm")), parent, name);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!files.isEmpty()) window->setFiles(&files, nullptr, 0);
    return window;
  }
  QDStViewerWindow* openedWindow(const QString& file) override {
    for (QDReporter* window : QDReporterShared::instance().windows)
      for (QDReporterData* report : window->reports())
        if (report->fileName == file) return window;
    return nullptr;
  }
  void connectAccepted(QObject* sender, const char* signal) override {
    if (QDReporterPref* pref = QDReporterShared::instance().pref) QObject::connect(sender, signal, pref, SLOT(prefDialogAccepted()));
  }
  void connectRejected(QObject* sender, const char* signal) override {
    if (QDReporterPref* pref = QDReporterShared::instance().pref) QObject::connect(sender, signal, pref, SLOT(prefDialogRejected()));
  }
  QString pluginName() override { return tr(identity.pluginName, "Plugin Name"); }
  QString pluginIcon() override { return QString(); }
  QString pluginDescription() override { return tr(identity.pluginDescription, "Plugin Description"); }
  QString pluginCompanyName() override { return tr("The makers of Kolvane", "Plugin Company Name"); }
  QString pluginCompanyIcon() override { return QStringLiteral("logo_90x90.xpm"); }
  QString pluginCompanyDescription() override { return tr(identity.companyDescription, "Plugin Company Description"); }
  QString pluginCopyRight() override { return tr("All rights reserved.", "Plugin CopyRight"); }
  QString pluginVersion() override { return tr("Version 1.1.0", "Plugin Version"); }
  QDate pluginCreation() override { return QDate::currentDate(); }
};

#include "reporterplugin.moc"
