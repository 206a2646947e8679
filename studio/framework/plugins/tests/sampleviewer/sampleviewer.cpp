// A viewer plug-in as every viewer of the studio is written: one class and
// its metadata. It opens "*.smp" files in an empty window.
#include "plugins/qdstwindowplugins.h"

#include "../../../project/tests/null_viewer.h"

class SampleViewerPlugin : public QDStViewerPluginBase {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "sampleviewer.json")
public:
  Q_INVOKABLE SampleViewerPlugin() = default;
  QString name() const override { return QStringLiteral("Sample viewer"); }
  void initialize(QUnknownInterface* studio, QDRes*) override { m_studio = studio; }
  QStringList accept() override { return {QStringLiteral("*.smp;*.smq")}; }
  QStringList filters() override { return {QStringLiteral("Samples (*.smp *.smq)")}; }
  QDStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override {
    auto* window = new NullViewer(parent, name);
    window->setFiles(&files, nullptr, 0);
    return window;
  }
  void connectAccepted(QObject*, const char*) override {}
  void connectRejected(QObject*, const char*) override {}
  QString pluginName() override { return QStringLiteral("Sample"); }
  QString pluginIcon() override { return QString(); }
  QString pluginDescription() override { return QStringLiteral("A viewer for the tests"); }
  QString pluginCompanyName() override { return QString(); }
  QString pluginCompanyIcon() override { return QString(); }
  QString pluginCompanyDescription() override { return QString(); }
  QString pluginCopyRight() override { return QString(); }
  QString pluginVersion() override { return QStringLiteral("1.0"); }
  QDate pluginCreation() override { return QDate(2026, 1, 1); }

private:
  QUnknownInterface* m_studio = nullptr;
};

#include "sampleviewer.moc"
