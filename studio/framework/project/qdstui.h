// The user interaction the project model needs (clipboard, message boxes,
// questions, file choosers, progress, menus, viewer windows), behind one
// interface. The model itself needs no widgets: without the widget library
// the headless answers below hold (clipboard kept in memory, messages on the
// warning channel, questions answered with their default, nothing chosen);
// the widget library installs dialogs and menus when it is loaded.
#pragma once

#include "project/qdstplugin.h"

#include <QList>
#include <QString>
#include <QStringList>

class QMenu;
class QDRes;
class QDStData;

class QDStUserInterface {
public:
  enum MessageKind { Information = 1, Warning = 2, Critical = 3 };
  // Answers of question().
  enum Answer { Yes = 0, No = 1, Cancel = 2 };

  virtual ~QDStUserInterface();

  // The interface in use (never null).
  static QDStUserInterface* current();
  // Installs an interface (not owned); null restores the headless one.
  static void install(QDStUserInterface* ui);

  virtual QString clipboardText();
  virtual void setClipboardText(const QString& text);
  // A message box on the studio's main window; `interactive` false prints
  // one line instead of showing it (batch mode).
  virtual void message(MessageKind kind, const QString& caption, const QString& text, bool interactive);
  // A warning with Yes (default), No and Cancel (escape).
  virtual Answer question(const QString& caption, const QString& text);
  // A line of text typed by the user; null when cancelled.
  virtual QString askText(const QString& caption, const QString& label);
  // Existing files chosen by the user.
  virtual QStringList askOpenFileNames(const QString& caption, const QString& directory, const QStringList& filters);
  // A file name chosen for saving; null when cancelled.
  virtual QString askSaveFileName(const QString& caption, const QString& directory, const QStringList& filters);
  // The entries the user checks among `items` (in list order); empty when cancelled.
  virtual QStringList askChecked(const QString& caption, const QString& title, const QStringList& items);
  // A modal progress of `steps` steps; step() advances and relabels, and
  // answers false once the user cancelled; endProgress() closes it.
  virtual void beginProgress(const QString& label, const QString& cancelText, int steps);
  virtual bool stepProgress(const QString& label);
  // True once the user cancelled the progress shown (between steps too).
  virtual bool progressCanceled() { return false; }
  virtual void endProgress();
  virtual void setWaitCursor(bool on);

  // The item's context menu and its parts (owned by the caller); null where
  // the item kind has none or there are no widgets.
  virtual QMenu* popupMenu(QDStData* item, QWidget* parent);
  virtual QMenu* addChildPopupMenu(QDStData* item, QWidget* parent);
  virtual QMenu* addNextPopupMenu(QDStData* item, QWidget* parent);
  virtual QMenu* viewPopupMenu(QDStData* item, QWidget* parent);
  virtual void localActionMenuItems(QDStData* item, QMenu* menu);

  // Shows files in a viewer window: refreshes `window` when it is live,
  // else asks the plug-in for a new one in the studio's workspace and tells
  // it its node. The window shown, or null when none could be made.
  virtual QObject* showViewer(QObject* window, QDStViewerPlugin* viewer, const QString& feature,
                              QStringList& files, const nodeData& node);

  // A choice among buttons in an information box (the studio's caption);
  // the index of the button chosen, `defaultButton` when there is no user.
  virtual int choose(const QString& caption, const QString& text, const QStringList& buttons, int defaultButton,
                     int escapeButton);

  // The viewer windows of live viewing, worked on one step at a time in the
  // order the node gives. A new window of the plug-in for the files, in the
  // studio's workspace or without parent; null when none could be made.
  virtual QObject* createViewerWindow(QDStViewerPlugin* viewer, QStringList& files, bool inWorkspace);
  // The window's files (and second list, when not null) with a viewer mode.
  virtual void setViewerFiles(QObject* window, const QStringList& files, const QStringList* second, int mode);
  virtual void setViewerNode(QObject* window, const nodeData& node);
  virtual void setViewerMode(QObject* window, int mode);
  virtual void setViewerChannel(QObject* window, int channel);
  // Shows the window in the studio's workspace, and gives it the focus.
  virtual void addViewerWindow(QObject* window);
  virtual void focusViewerWindow(QObject* window);

  // The dialogs the node kinds open; false (or nothing done) without them.
  // The test selection of a component-test script, on its analysis result;
  // true when the user accepted a changed selection.
  virtual bool editTestSelection(QDStData* script, QDRes* analysis);
  // The virtual testers of a system-test script; true when accepted.
  virtual bool editVirtualTesters(QDStData* script, QDRes* taggedData, const QStringList& testers);
  // The deployment of a system-testing node's virtual testers.
  virtual void editDeployment(QDStData* node, QDRes* taggedData, const QList<QDStData*>& testers);

  // Lines printed by the headless interface instead of messages (tests read them).
  QStringList headlessMessages;

private:
  QString m_clipboard;
};
