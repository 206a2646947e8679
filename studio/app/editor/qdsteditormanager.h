// The editor's one shared object: the colour configuration, the default and
// other syntax nets, the preferences, the open editor windows, and the
// studio furniture of the active editor (status box, Editor menu, toolbar).
#pragma once

#include "qdstsyntax.h"

#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>
#include <QObject>
#include <QPointer>

#include <functional>

class QDRes;
class QDstEditor;
class QDstEditorPref;
class QDstEditorView;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QWidget;

class QDstEditorManager : public QObject {
  Q_OBJECT
public:
  static QDstEditorManager* instance();
  ~QDstEditorManager() override;

  // Reads the colour configuration of the syntax directory and the "EDITOR"
  // group of the studio's settings.
  void initialize(QDRes* settings);
  void initializeSyntax(QDRes* configuration);
  void readOtherNets(QDRes* othersNet);
  // Depth-first search for an entry of that tag and type from `start`.
  static QDRes* findRes(QDRes* start, const char* tag, int type);

  void registerWindow(QDstEditor* window);
  void unregisterWindow(QDstEditor* window);
  const QList<QDstEditor*>& windows() const { return m_windows; }
  QDstEditor* findWindow(const QString& path, const QString& fileName) const;
  // Marks line `line` (from 1) of the open file path + fileName and puts the
  // cursor at `column` (from 1) there; nothing when the file is not open.
  void goToPosition(const QString& path, const QString& fileName, int line, int column);
  QDstSyntaxFileType* findSyntaxByFileName(const QString& fileName) const;
  QDstSyntaxFileType* findSyntaxByMimeType(const QString& mimeType) const;
  QDstSyntaxAttribute* defaultAttribute(const QString& name) const;
  const QList<QDstSyntaxAttribute*>& defaultAttributes() const { return m_defaultAttributes; }
  QDstSyntaxNet* defaultNet() const { return m_defaultNet; }
  const QList<QDstSyntaxFileType*>& otherNets() const { return m_otherNets; }
  QString syntaxPath() const { return m_syntaxPath; }
  QDstEditorPref* preferences() const { return m_preferences; }
  QPrinter* printer();

  // The studio's syntax directory (the installation's by default).
  void setSyntaxDir(const QString& directory) { m_syntaxDir = directory; }
  QString syntaxDir() const;
  // The studio's main window: parent of actions and dialogs, holder of the
  // status bar, menu bar, toolbar and the actions named "editUndoAction" ...
  void setStudioMainWindow(QMainWindow* window) { m_mainWindow = window; }
  QMainWindow* studioMainWindow() const { return m_mainWindow; }
  // Tells which workspace window is active; by default the editor window marked active.
  void setActiveWindowProvider(std::function<QWidget*()> provider) { m_activeWindow = std::move(provider); }
  QDstEditorView* activeView() const;
  void setApplicationTitle(const QString& title) { m_title = title; }
  QString applicationTitle() const { return m_title; }

  // Message boxes; without interaction each prints one line and takes its default answer.
  static void setInteractive(bool on);
  static bool isInteractive();
  // Answers the questions in place of the user (tests); null restores the boxes.
  using Answerer = std::function<int(const QString& text, int defaultButton)>;
  static void setAnswerer(Answerer answerer);
  // Kind 0 information, 1 warning, 2 critical, 3 about; one OK button.
  void message(int kind, const QString& caption, const QString& text, QWidget* parent);
  // Kind 1 warning, 2 critical, other information; returns the button chosen.
  int question(int kind, const QString& caption, const QString& text, QMessageBox::StandardButtons buttons,
               QMessageBox::StandardButton defaultButton, QWidget* parent);
  static QIcon loadPixmap(const QString& fileName);
  // Asks for a file name to save under; a chooser may stand in for the dialog (tests).
  using FileChooser = std::function<QString(const QString& filter)>;
  static void setFileChooser(FileChooser chooser);
  QString saveFileName(QWidget* parent, const QString& filter);

  void showStatusBox();
  void updateStatusBar(int line, int column, bool modified, int permissions);
  void removeStatusBox();
  QWidget* statusBox() const { return m_statusBox; }
  QLabel* lineColumnLabel() const { return m_lineColumn; }
  void buildEditorToolBar(QList<QDstEditorAction*>* actions);
  void hideEditorToolBar();
  QToolBar* editorToolBar() const { return m_toolBar; }
  void buildEditorMenu(QDstEditorView* view);
  void removeEditorMenu();
  QMenu* editorMenu() const { return m_editorMenu; }
  QMenu* syntaxMenu() const { return m_syntaxMenu; }

public slots:
  void prefUpdate();
  void mnSelectColor(int id);
  void setUndo(bool on);
  void setRedo(bool on);
  void setCopy(bool on);

private:
  QDstEditorManager() = default;
  void clearSyntax();

  QList<QDstEditor*> m_windows;
  QDstEditorPref* m_preferences = nullptr;
  QString m_syntaxDir;
  QString m_syntaxPath;
  QList<QDstSyntaxAttribute*> m_defaultAttributes;
  QDstSyntaxNet* m_defaultNet = nullptr;
  QList<QDstSyntaxFileType*> m_otherNets;
  QPointer<QWidget> m_statusBox;
  QLabel* m_lineColumn = nullptr;
  QLabel* m_modified = nullptr;
  QLabel* m_permission = nullptr;
  QPointer<QToolBar> m_toolBar;
  QPrinter* m_printer = nullptr;
  QPointer<QMenu> m_editorMenu;
  QMenu* m_syntaxMenu = nullptr;
  QAction* m_editorMenuAction = nullptr;
  QPointer<QMainWindow> m_mainWindow;
  std::function<QWidget*()> m_activeWindow;
  QString m_title = QStringLiteral("Kolvane Studio");
};

// Starts the editor manager with the studio's settings tree.
void initEditorManager(QDRes* settings);
// The editor window of path + fileName, an existing one or a new one; null
// (after "Editor not initialized.") when no syntax net is available.
QDstEditor* openEditor(const QString& path, const QString& fileName, const QString& mimeType, QWidget* parent,
                       Qt::WindowFlags flags);
