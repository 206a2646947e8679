// A studio for the report viewers' tests: a main window, an output console,
// the staged library directory, and a record of the links it was asked to open.
#pragma once

#include "project/qdstnullstudio.h"

#include "toolkit/qdoutput.h"

#include <QDir>
#include <QMainWindow>

class FakeStudio : public NullStudio {
public:
  QWidget* mainWindow() override { return main; }
  QDStOutputWidget* outputConsole() override { return &console; }
  QString installDir() override { return QString::fromLocal8Bit(qgetenv("DV_STAGE")); }
  void openLink(const QString& text, int kind, bool) override { links.append(QString::number(kind) + u' ' + text); }
  RavelinInterface* ravelinInterface() override { return tracker; }
  int insertPluginMenu(const QString&, QMenu*) override { return 7; }
  QMainWindow* main = nullptr;
  QDStOutputWidget console;
  QStringList links;
  RavelinInterface* tracker = nullptr;
};
