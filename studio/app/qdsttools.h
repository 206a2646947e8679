// User tools: outside programs the studio starts from its menus, the tool
// box that lists them (default tools from the installation's ".tls" files,
// user tools from the settings group TOOLS) and the tool configuration dialog.
#pragma once

#include "toolkit/qdanalysemacro.h"
#include "toolkit/qdoutput.h"
#include "toolkit/qdres.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QDProcess;
class QDStOutputWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;

using QDStToolActions = QList<QPair<QString, QString>>;

class QDStTool : public QObject {
  Q_OBJECT
public:
  enum Kind { Vcs = 0, Editor = 1, Other = 2 };
  QDStTool(const QString& name, const QString& comment, const QString& iconPath, bool trace, bool vcs, bool user,
           bool inmenu, bool editor, bool autolaunch, const QString& filter, const QDStToolActions* actions);
  ~QDStTool() override;

  QString name() const { return m_name; }
  QString comment() const { return m_comment; }
  QString iconPath() const { return m_iconPath; }
  QString filter() const { return m_filter; }
  QIcon icon() const { return m_icon; }
  bool trace() const { return m_trace; }
  bool vcs() const { return m_vcs; }
  bool user() const { return m_user; }
  bool inmenu() const { return m_inmenu; }
  bool editor() const { return m_editor; }
  bool autolaunch() const { return m_autolaunch; }
  Kind kind() const { return m_vcs ? Vcs : m_editor ? Editor : Other; }
  // The actions (menu text, command line); null for a tool without a list.
  const QDStToolActions* actions() const { return m_hasActions ? &m_actions : nullptr; }
  QDStOutputWidget* outputPage() const { return m_output; }
  // Processes of runs still going.
  int runningCount() const;

  // Expands the command line's macros and starts it; false when nothing ran.
  bool run(const QString& commandLine, const QStringList* files = nullptr);
  // A new menu of the tool's actions (the caller owns it).
  QMenu* actionsMenu(QWidget* parent);
  // The tool's entry of an editor menu (editor tools with actions only).
  void insertInMenu(QMenu* menu);

public slots:
  void apply(int index);
  void charReceived(const QString& text);
  void processExited(bool normal, int status);

private:
  QString m_name, m_comment, m_iconPath, m_filter;
  QIcon m_icon;
  bool m_trace, m_vcs, m_user, m_inmenu, m_editor, m_autolaunch;
  bool m_hasActions;
  QDStToolActions m_actions;
  QPointer<QDStOutputWidget> m_output;
};

// The macros of tool command lines as the studio answers them.
class QDStToolMacro : public QDStAnalyseMacro {
protected:
  void macroValue(QString& result, int& code) override;
  void macroDialog(QString& result, int& code, const QStringList& args, const QString& caption) override;
  void macroError(const QString& message) override;
};

class QDStToolBoxDialog : public QDialog, public QDResProducer {
  Q_OBJECT
public:
  explicit QDStToolBoxDialog(QWidget* parent = nullptr, const char* name = nullptr);
  ~QDStToolBoxDialog() override;
  // The process's tool box; null before initialize().
  static QDStToolBoxDialog* instance();
  // Builds the tool box once: default tools, then the TOOLS group; registers it as a producer.
  static void initialize(QDRes* tree);
  // Forgets the tool box (tests).
  static void destroy();

  QDRes* toResources(const QByteArray& name) override;
  // Reads the user tools of a TOOLS group; returns how many were read.
  int readTools(QDRes* toolsGroup);
  // Loads the default tools of a directory's ".tls" files.
  void loadDefaultTools(const QString& directory);

  const QList<QDStTool*>& tools() const { return m_tools; }
  bool contains(const QString& name) const { return find(name) != nullptr; }
  QDStTool* find(const QString& name) const;
  QDStTool* current() const;
  void setCurrent(QDStTool* tool);
  // Appends a tool (taken over).
  void appendTool(QDStTool* tool);
  // Puts a tool in place of another (which is deleted).
  void replaceTool(QDStTool* old, QDStTool* replacement);
  QListWidget* listBox() const { return m_list; }
  QString description() const;
  // What the last configuration dialog answered.
  int lastResult() const { return m_lastResult; }

public slots:
  void add();
  void copyto();
  void edit();
  void help();
  void select();
  void remove();

private:
  void updateButtons();
  QList<QDStTool*> m_tools;
  QListWidget* m_list;
  QLabel* m_description;
  QPushButton* m_remove;
  QPushButton* m_edit;
  QPushButton* m_copy;
  int m_lastResult = 0;
};

class QDStToolCustomDialog : public QDialog {
  Q_OBJECT
public:
  QDStToolCustomDialog(QDStToolBoxDialog* box, const char* name = nullptr);
  void setTool(QDStTool* tool);
  // The widgets tests fill in.
  QLineEdit* nameEdit() const { return m_name; }
  QLineEdit* commentEdit() const { return m_comment; }
  QLineEdit* filterEdit() const { return m_filter; }
  QTableWidget* actionsTable() const { return m_table; }
  QButtonGroup* typeGroup() const { return m_type; }
  QCheckBox* autoLaunch() const { return m_auto; }
  QCheckBox* inMenu() const { return m_inmenu; }
  QCheckBox* traceBox() const { return m_trace; }
  // The warning the last refused OK showed; empty when none.
  QString lastWarning() const { return m_warning; }

public slots:
  void searchIcon();
  void accept() override;
  void reject() override;
  void help();
  void addCommand();
  void removeCommand();
  void toolTypeChange(int type);

private:
  bool refuse(const QString& text);
  QDStToolBoxDialog* m_box;
  QDStTool* m_tool = nullptr;
  QLineEdit* m_name;
  QLineEdit* m_comment;
  QLineEdit* m_filter;
  QButtonGroup* m_type;
  QGroupBox* m_editorBox;
  QCheckBox* m_auto;
  QCheckBox* m_inmenu;
  QCheckBox* m_trace;
  QLabel* m_iconLabel;
  QPushButton* m_iconButton;
  QString m_iconPath;
  QTableWidget* m_table;
  QPushButton* m_addRow;
  QPushButton* m_removeRow;
  QTabWidget* m_tabs;
  QString m_warning;
};
