// The base of every window of the studio's workspace (editors and viewers):
// the studio's global commands are its slots, and it tells which of them it
// offers now. The viewer window base adds the files it shows and the node
// they belong to.
#pragma once

#include "project/qdstplugin.h"

#include <QMainWindow>
#include <QStringList>

class QDFileSurvey;
class QDIProgressMonitor;
class QDILogMonitor;

class QDStudioWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit QDStudioWindow(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
  QDStudioWindow(const QDStudioWindow&) = delete;
  QDStudioWindow& operator=(const QDStudioWindow&) = delete;

  // Whether the window is the studio's active window.
  bool isActivated() const { return m_activated; }
  // Shows that file in the window.
  virtual void setFile(const QString& file) = 0;
  // Asked before the window closes; false keeps it (and every other window) open.
  virtual bool canClose() = 0;
  // The outline of the window's content shown while it is active; none here.
  virtual QWidget* contentOutlineWidget() const { return nullptr; }
  // The commands the window offers now; none unless the window says so.
  virtual bool isSaveAvailable() { return false; }
  virtual bool isSaveAsAvailable() { return false; }
  virtual bool isPrintAvailable() { return false; }
  virtual bool isCopyAvailable() { return false; }
  virtual bool isPasteAvailable() { return false; }
  virtual bool isCutAvailable() { return false; }
  virtual bool isUndoAvailable() { return false; }
  virtual bool isRedoAvailable() { return false; }
  virtual bool isDelAvailable() { return false; }
  virtual bool isSelectAllAvailable() { return false; }
  virtual bool isFindAvailable() { return false; }
  virtual bool isReplaceAvailable() { return false; }
  virtual bool isGoToAvailable() { return false; }
  virtual bool isReloadAvailable() { return false; }
  virtual bool isResetAvailable() { return false; }
  // Not asked by the studio; windows answer false.
  virtual bool isExportAvailable() { return false; }
  virtual bool isZoomAvailable() { return false; }
  virtual bool isFilterAvailable() { return false; }
  // The text with the studio's macros expanded for this window; unchanged here.
  virtual QString macro(const QString& text) { return text; }
  virtual void exportHTML(const QString& file, const QString& title, QDIProgressMonitor* progress,
                          QDILogMonitor* log) = 0;
  // Reads the window's content again from its files.
  virtual void reloadContent() = 0;

signals:
  // The availability of the window's commands changed.
  void stateChanged();
  void captionChanged(QWidget* window);

public slots:
  virtual void activated() { m_activated = true; }
  virtual void desactivated() { m_activated = false; }
  // The commands; a window does nothing for those it does not offer.
  virtual void save() {}
  virtual void saveAs() {}
  virtual void print() {}
  virtual void copy() {}
  virtual void paste() {}
  virtual void cut() {}
  virtual void undo() {}
  virtual void redo() {}
  virtual void del() {}
  virtual void selectAll() {}
  void find() { find(QString()); }
  virtual void find(const QString& text) = 0;
  virtual void replace() {}
  virtual void goTo() {}
  virtual void reload() = 0;
  virtual void zoomIn() {}
  virtual void zoomOut() {}
  virtual void zoom(int /*percent*/) {}
  virtual void mnFilter() {}
  virtual void reset() {}
  virtual void exportDoc() {}

protected:
  // Whether the content can be read again now.
  virtual bool canReload() = 0;

private:
  bool m_activated = false;
};

// The base of the viewer plug-ins' windows: it watches the result files it
// shows and asks for a reload when one changes, at once while it is the
// active window, else once when it is next activated.
class QDStViewerWindow : public QDStudioWindow {
  Q_OBJECT
public:
  // Live viewing of a running test (2, 3), live follow of a system test (4),
  // a report loaded in batch mode (5); 0 ends live viewing.
  using ViewerMode = int;
  // Placed 25 pixels below and right of the active window of a workspace
  // parent, 70% of the workspace's size.
  explicit QDStViewerWindow(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
  ~QDStViewerWindow() override;

  // The files to show (the second list may be null); both are watched.
  virtual void setFiles(QStringList* files, QStringList* second, ViewerMode mode);
  void setFile(const QString& file) override;
  virtual void setNode(const nodeData& node) { m_node = node; }
  nodeData getNode() const { return m_node; }
  virtual void setMode(ViewerMode mode) { m_mode = mode; }
  ViewerMode mode() const { return m_mode; }
  // The channel of memory-profiling snapshots of a running Java program.
  virtual void setChannel(int channel) { m_channel = channel; }
  int channel() const { return m_channel; }
  QStringList files() const { return m_files; }
  bool isAutoReload() const { return m_autoReload; }
  bool isReloading() const { return m_reloading; }
  bool listSurveyEnabled() const { return m_listSurvey; }
  // Starts (true) or stops (false) the surveys; nothing when unchanged.
  void setListSurveyEnabled(bool on);
  // Watches these files (once a second each, changes from now on), in place of those watched before.
  void setFileToSurvey(const QStringList& files);
  void startSurvey();
  void stopSurvey();
  // The files watched, in order.
  QStringList surveyedFiles() const;
  QString rootIcon() const { return m_rootIcon; }
  QString rootName() const { return m_rootName; }
  // 70% of the enclosing workspace, else 400 x 300.
  QSize sizeHint() const override;

signals:
  // A watched file changed (null: any of them): the viewer reads it again.
  void reloadFile(const QString& file);

public slots:
  void activated() override;
  void setRootName(const QString& name) { m_rootName = name; }
  void setRootIcon(const QString& icon) { m_rootIcon = icon; }
  void setAutoReload(bool on) { m_autoReload = on; }
  void setFocus();

protected:
  void reloadRequest(const QString& file);
  bool m_reloading = false;
  bool m_listSurvey = true;

private slots:
  void fileModified();

private:
  nodeData m_node;
  ViewerMode m_mode = 0;
  int m_channel = -1;
  QStringList m_files;
  bool m_autoReload = true;
  bool m_mayNeedReload = false;
  QString m_rootIcon;
  QString m_rootName;
  QList<QDFileSurvey*> m_surveys;
};
