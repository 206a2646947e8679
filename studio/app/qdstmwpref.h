// The main window's remembered state: size, position, maximized flag, the
// layout of docks and toolbars, and the recent-file lists (settings group
// MAIN_WINDOW).
#pragma once

#include "toolkit/qdres.h"

#include <QList>
#include <QObject>
#include <QStringList>

class QDStMainWindow;

class QDStMWPref : public QObject, public QDResProducer {
  Q_OBJECT
public:
  QDStMWPref();
  ~QDStMWPref() override;
  // The process's object; null before registerMainWindowPreferences.
  static QDStMWPref* instance();
  // Builds the object once, reads MAIN_WINDOW from the tree and registers it as a producer.
  static void registerMainWindowPreferences(QDRes* tree);

  void fromResources(QDRes* mainWindowEntry);
  QDRes* toResources(const QByteArray& name) override;
  void applyToMainWindow(QDStMainWindow* window);
  // Takes the values from the window (done by toResources).
  void capture(QDStMainWindow* window);

  int width = 0, height = 0, x = 0, y = 0;
  bool isMaximized = true;
  int categoryCount = 3;
  QString windowLayout;
  QList<QStringList> recentFiles;
  bool maximized() const { return isMaximized; }
};
