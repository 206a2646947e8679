// A studio for the metrics viewer's tests and screenshots: a main window
// with a menu bar, the staged installation, and a record of the menus, links,
// files and settings producers the viewer hands it.
#pragma once

#include "project/qdstnullstudio.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

class FakeStudio : public NullStudio {
public:
  QWidget* mainWindow() override { return main; }
  QString installDir() override { return QString::fromLocal8Bit(qgetenv("DV_STAGE")); }
  void openFile(const QString& text, int kind, int flag) override { files.append({text, kind, flag}); }
  void openLink(const QString& text, int kind, bool) override { links.append({text, kind, 1}); }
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

  struct Opened {
    QString text;
    int kind;
    int flag;
  };
  QMainWindow* main = nullptr;
  QList<QDResProducer*> producers;
  QList<QMenu*> menus;
  QList<int> removed;
  QList<Opened> files;
  QList<Opened> links;
  int lastId = 16;
};
