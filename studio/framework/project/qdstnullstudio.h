// A studio that answers every question neutrally: hosts of plug-ins other
// than the studio (the node host, viewer tests, screenshot programs) derive
// from it and override what they offer.
#pragma once

#include "project/qdstplugin.h"

#include <QStringList>

class NullStudio : public StudioInterface {
public:
  void queryFeatureInterface(const QString&, const QUuid&, QUnknownInterface** result) override { *result = nullptr; }
  QStringList featureList(const QUuid&) override { return {}; }
  QWidget* mainWindow() override { return nullptr; }
  QDILogMonitor* buildConsole() override { return nullptr; }
  QDILogMonitor* messageConsole() override { return nullptr; }
  void clearConsole(int) override {}
  void showConsole(int) override {}
  QString installDir() override { return {}; }
  QString scriptsDir() override { return {}; }
  QString binaryDir() override { return {}; }
  QString helpDir() override { return {}; }
  QString targetDir() override { return {}; }
  QStringList perlCommand() override { return {}; }
  QString userName() override { return {}; }
  int port() override { return -1; }
  QString caption() override { return QStringLiteral("Kolvane"); }
  QString pixmapPath(const QString&) override { return {}; }
  void openFile(const QString&, int, int) override {}
  void addPreferencePage(PreferencePageInterface*) override {}
  QWidget* workspace() override { return nullptr; }
  void addWindow(QWidget*) override {}
  void enableViewerMenu(bool) override {}
  void saveAllFiles() override {}
};
