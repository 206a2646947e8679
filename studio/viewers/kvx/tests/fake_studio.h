// A studio for the curve viewer's tests and screenshots: a main window with
// a menu bar and status bar, the staged installation, and a record of the
// plug-in menus inserted and removed.
#pragma once

#include "project/qdstplugin.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

class FakeStudio : public StudioInterface {
public:
  void queryFeatureInterface(const QString&, const QUuid&, QUnknownInterface** result) override { *result = nullptr; }
  QStringList featureList(const QUuid&) override { return {}; }
  QWidget* mainWindow() override { return main; }
  QDILogMonitor* buildConsole() override { return nullptr; }
  QDILogMonitor* messageConsole() override { return nullptr; }
  void clearConsole(int) override {}
  void showConsole(int) override {}
  QString installDir() override { return QString::fromLocal8Bit(qgetenv("DV_STAGE")); }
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
  void addResourceProducer(QDResProducer* producer) override { producers.append(producer); }
  int insertPluginMenu(const QString& title, QMenu* menu) override {
    menu->setTitle(title);
    if (main) main->menuBar()->addMenu(menu);
    menus.append(menu);
    return ++lastId;
  }
  void removePluginMenu(int id) override {
    removed.append(id);
    if (main && !menus.isEmpty()) main->menuBar()->removeAction(menus.takeLast()->menuAction());
  }

  QMainWindow* main = nullptr;
  QList<QDResProducer*> producers;
  QList<QMenu*> menus;
  QList<int> removed;
  int lastId = 16;
};
