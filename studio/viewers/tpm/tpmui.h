// The test-process monitor's process-wide state and its ways of asking the
// user: message boxes, dialogs, popups and file choosers, each of which a
// test or a screenshot program may answer in place of the user.
#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QToolBar;
class QWidget;
class StudioInterface;

// What the monitor shares between its windows.
struct TPMShared {
  StudioInterface* studio = nullptr;
  QToolBar* toolbar = nullptr;
  bool alive = false;
  QString currentUser;
};
TPMShared& tpmShared();

// Answers given in place of the user; unset members ask the user.
struct TPMUiHooks {
  // A message box: kind "warning", "critical" or "question"; the answer of a question (1 OK, 7 Ignore).
  std::function<int(const QString& kind, const QString& text)> message;
  // Runs a modal dialog; its result code.
  std::function<int(QDialog*)> dialog;
  // Runs a popup menu; the action chosen, or null.
  std::function<QAction*(QMenu*)> popup;
  std::function<QString()> directory;
  std::function<QString()> saveFile;
  std::function<QColor(const QColor&)> colour;
  std::function<bool(int* value)> integer;
  std::function<bool(QString* text)> text;
  // Asked while a deletion waits for another writer's lock; true gives up.
  std::function<bool()> cancelWait;
};
TPMUiHooks& tpmUiHooks();

// The caption of the monitor's boxes and dialogs.
QString tpmCaption();
// The parent of the monitor's boxes: the studio's main window, or none.
QWidget* tpmBoxParent();
// The monitor's warning box.
void TPMShowWarning(const QString& text);
// A critical box with one OK button.
void tpmShowCritical(const QString& text);
// Runs a dialog modally (or through the hook).
int tpmExec(QDialog* dialog);
// Runs a popup at a global position (or through the hook).
QAction* tpmPopup(QMenu* menu, const QPoint& at);
// The current user name (a copy).
QString currentUser();
