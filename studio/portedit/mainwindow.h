// The port editor's window: the editing widget (tree, documentation and
// edition area) and the main window with its actions, the file commands,
// the runs of the port scripts and the persisted window state.
#pragma once

#include "dialogs.h"
#include "tdpversion.h"
#include "toolkit/qdsmallwidgets.h"
#include "xdpfile.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAction;
class QComboBox;
class QDPortEditNode;
class QDPortEditTree;
class QDProcess;
class QDTdpDocBrowser;
class QDTdpViewer;
class QSettings;
class QSplitter;
class QTreeWidgetItem;

// The tree, the documentation browser and the edition area.
class QDPortEdit : public QDXmlEditor {
  Q_OBJECT
public:
  QDPortEdit(const QString& targetsDirectory, QWidget* parent = nullptr);
  virtual bool buildTree(QDomElement root);
  virtual void closeRename(QTreeWidgetItem* item);
  virtual void showItemEditor(QTreeWidgetItem* item);
  bool isModified();
  void setModified(bool modified);
  void clearTree();
  int upperPaneSize() const;
  int lowerPaneSize() const;
  void setPaneSizes(int upper, int lower);
  QDPortEditTree* tree() const { return m_tree; }
  QDTdpDocBrowser* browser() const { return m_browser; }
  QDTdpViewer* itemEditor() const { return m_editor; }
  QString type() const { return m_type; }

public slots:
  void updateViewer(QTreeWidgetItem* item);
  void contextMenu(const QPoint& point);
  void nodeClicked();

private:
  QString m_type;
  bool m_modified = false;
  QTreeWidgetItem* m_current = nullptr;
  QDTdpViewer* m_editor = nullptr;
  QDPortEditTree* m_tree;
  QDTdpDocBrowser* m_browser;
  QWidget* m_editionArea;
  QSplitter* m_vertical;
};

class QDMainWindowEditor : public QMainWindow {
  Q_OBJECT
public:
  // `arguments`: the program path, then optionally the file to open.
  explicit QDMainWindowEditor(const QStringList& arguments);
  ~QDMainWindowEditor() override;

  bool loadFile(const QString& path, bool fromTemplate);
  bool saveFile(const QString& path);
  void overwriteFile(const QString& path);
  void updateCaption();
  void scanPorts(const QString& directory);
  bool checkPortName();
  int findPort(const QString& baseName, const QString& displayName) const;
  QDTDPVersion::Comparison compareVersion(const QString& version);
  void runGeneration(const QString& file, const QString& directory);
  void runExport(const QString& file, const QString& textFile);

  QDPortEdit* editor() const { return m_editor; }
  QString currentFile() const { return m_currentFile; }
  QDomElement rootElement() const { return m_root; }
  const PortList& ports() const { return m_ports; }
  QString statusText() const;
  QString webAddress(int which) const { return m_web[which]; }
  QAction* action(const QString& objectName) const;
  bool isScriptRunning() const { return m_script != nullptr; }
  QString targetsDirectory() const { return m_targetsDir; }
  // The settings of the window (an INI file of the user's).
  static std::unique_ptr<QSettings> openSettings();

public slots:
  virtual void fileNew();
  virtual void fileOpen();
  virtual void fileSave();
  virtual void fileExportAs();
  virtual void fileSaveAs();
  void fileSaveAs(const QString& proposed);
  virtual void fileGenerateAs();
  virtual void fileExit();
  virtual void editUndo();
  virtual void editRedo();
  virtual void editCut();
  virtual void editCopy();
  virtual void editPaste();
  virtual void editDelete();
  void findByString();
  virtual void editSelectAll();
  virtual void helpContents();
  void initializeWeb();
  void kolvweb();
  void tdpweb();
  void supportweb();
  void homeweb();
  virtual void helpAbout();
  void getStderr(const QString& line);
  void tdpFilesGenerated(bool normalExit, int status);
  void tdpFileExported(bool normalExit, int status);

signals:
  void search(const QDFindExpr& expression);
  // A generation or export ended.
  void scriptDone();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void makeActions();
  bool savePrompt();
  void message(const QString& text, int milliseconds = 0);
  void setFileActions(bool on);
  void scriptEnded(bool generation, bool normalExit, int status);
  void runScript(bool generation, const QString& file, const QString& target);

  QString m_programPath;
  QString m_startFile;
  QStringList m_filters;
  QString m_targetsDir;
  QString m_templatesDir;
  QString m_currentFile;
  QString m_lastChosen;
  QDomElement m_root;
  bool m_loaded = false;
  QDProcess* m_script = nullptr;
  QString m_scriptError;
  PortList m_ports;
  int m_currentPort = -1;
  std::unique_ptr<QDTDPVersion> m_version;
  QString m_web[4];  // home, support, product, port pages
  std::unique_ptr<QSettings> m_settings;
  QComboBox* m_find = nullptr;
  QDPortEdit* m_editor = nullptr;
};
