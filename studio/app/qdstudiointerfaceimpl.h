// The studio's side of the plug-in contract: every operation reads the
// process's studio, its main window, its preferences, its tools and its
// command server.
#pragma once

#include "project/qdstplugin.h"
#include "toolkit/qdlogmonitor.h"

#include <QObject>

class QDStudioInterfaceImpl : public QObject, public StudioInterface {
  Q_OBJECT
public:
  explicit QDStudioInterfaceImpl(QObject* parent = nullptr);

  void queryFeatureInterface(const QString& feature, const QUuid& interfaceId, QUnknownInterface** result) override;
  long queryPluginInterface(const QString& feature, const QUuid& interfaceId, QUnknownInterface** result) override;
  QStringList featureList(const QUuid& interfaceId) override;
  QWidget* mainWindow() override;
  QDILogMonitor* buildConsole() override;
  QDILogMonitor* messageConsole() override;
  QDStOutputWidget* buildOutputWidget() override;
  QDStOutputWidget* messagesOutputWidget() override;
  void clearConsole(int console) override;
  void showConsole(int console) override;
  QString installDir() override;
  QString libraryDir() override;
  QString pixmapDir() override;
  QString scriptsDir() override;
  QString pluginsDir() override;
  QString syntaxDir() override;
  QString binaryDir() override;
  QString helpDir() override;
  QString targetDir() override;
  QStringList perlCommand() override;
  QString userName() override;
  int port() override;
  QString caption() override;
  QString productName() override;
  QTextEdit* outputConsole() override;
  QObject* allocateTraceChannel(int& channel) override;
  void connectTraceChannel(QObject* channel, QObject* receiver, const char* member) override;
  bool connectTdfChannel(QObject* channel, QObject* receiver, const char* member) override;
  void releaseTraceChannel(int channel) override;
  QString pixmapPath(const QString& fileName) override;
  void openFile(const QString& text, int kind, int flag) override;
  void openLink(const QString& link, int kind, bool raise) override;
  void openFiles(const QStringList& files) override;
  void addPreferencePage(PreferencePageInterface* page) override;
  QWidget* workspace() override;
  void addWindow(QWidget* window) override;
  void showWindow(QWidget* window) override;
  void enableViewerMenu(bool enable) override;
  void saveAllFiles() override;
  QDILogMonitor* logMonitor() override;
  QString csvSeparator() override;
  QString csvEscapeSeparator() override;
  QString csvDecimalSeparator() override;
  QString csvThousandSeparator() override;
  QString sourceControlTool() override;
  QMenu* sourceControlMenu(QWidget* parent, const QString& tool) override;
  QMenu* openWithMenu(QWidget* parent) override;
  QMenu* toolActionsMenu(QWidget* parent, const QString& tool) override;
  QMenu* toolsMenu(QWidget* parent) override;
  QStringList toolNames() override;
  QStringList editorToolNames() override;
  QStringList vcsToolNames() override;
  void addResourceProducer(QDResProducer* producer) override;
  void addOutputPage(QWidget* widget, const QString& label, int index) override;
  void showOutputPage(QWidget* widget) override;
  ProjectInterface* projectInterface() override;
  void addFileFilter(const QString& filter) override;
  void beginProgress(int total, const QString& label, const QString& cancelText, int tag, bool cancellable) override;
  void advanceProgress(int done) override;
  void endProgress() override;
  bool progressRunning() override;
  bool progressCancelled() override;
  void setProgressTag(int tag) override;
  int progressTag() override;
  void setFilterActive(bool active) override;
  void setPluginMenuEnabled(bool enabled) override;
  int insertPluginMenu(const QString& title, QMenu* menu) override;
  void removePluginMenu(int id) override;
  RavelinInterface* ravelinInterface() override;
  QComboBox* zoomComboBox() override;

  // The console log monitor used in batch mode.
  QDLogConsole& console() { return m_console; }

private:
  QDLineConsole m_console;
};
