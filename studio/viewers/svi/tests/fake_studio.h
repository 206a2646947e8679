// A studio for the profiling viewers' tests: a main window, the Messages
// console, the staged installation, a progress display that can be
// cancelled after some steps, and a record of the menus, links and
// settings producers it was given.
#pragma once

#include "project/qdstplugin.h"
#include "toolkit/qdoutput.h"

#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QStringList>

class FakeStudio : public StudioInterface {
public:
  void queryFeatureInterface(const QString&, const QUuid&, QUnknownInterface** result) override { *result = nullptr; }
  QStringList featureList(const QUuid&) override { return {}; }
  QWidget* mainWindow() override { return main; }
  QDILogMonitor* buildConsole() override { return nullptr; }
  QDILogMonitor* messageConsole() override { return &console; }
  void clearConsole(int) override {}
  void showConsole(int) override {}
  QString installDir() override { return install.isNull() ? QString::fromLocal8Bit(qgetenv("DV_STAGE")) : install; }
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

  QDStOutputWidget* messagesOutputWidget() override { return &console; }
  void showOutputPage(QWidget*) override { ++shown; }
  void addResourceProducer(QDResProducer* p) override { producers.append(p); }
  void openLink(const QString& target, int kind, bool) override { links.append(QString::number(kind) + u' ' + target); }
  int insertPluginMenu(const QString& text, QMenu* menu) override {
    menus.append(text);
    lastMenu = menu;
    return 16;
  }
  void removePluginMenu(int) override { ++removed; }
  RavelinInterface* ravelinInterface() override { return tracker; }
  void setFilterActive(bool on) override { filterActive = on; }
  void beginProgress(int total, const QString& label, const QString&, int, bool) override {
    progressTotal = total;
    progressLabels.append(label);
    steps = 0;
  }
  void advanceProgress(int) override { ++steps; }
  void endProgress() override { ++progressEnded; }
  bool progressCancelled() override { return cancelAfter >= 0 && steps >= cancelAfter; }

  QMainWindow* main = nullptr;
  QString install;
  QDStOutputWidget console;
  QStringList links, menus, progressLabels;
  QPointer<QMenu> lastMenu;
  QList<QDResProducer*> producers;
  RavelinInterface* tracker = nullptr;
  bool filterActive = false;
  int shown = 0, removed = 0, progressTotal = 0, steps = 0, progressEnded = 0, cancelAfter = -1;
};
