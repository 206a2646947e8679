// Inside the console adapter: the project tree the selection dialog shows,
// its reader (XML projects with their sub-projects, old resource-form
// projects with their workspaces), and the dialog.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <set>
#include <vector>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// One node of a project tree.
struct KolvaneTreeNode {
  enum Kind { Project = 0, SubProject = 1, Workspace = 2, Group = 3, Application = 4, UnitTesting = 5,
              ObjectTesting = 6, SystemTesting = 7, JavaTesting = 8 };
  int kind = Project;
  QString name;
  std::vector<std::unique_ptr<KolvaneTreeNode>> children;
  // "kind:name" then the children in parentheses, for tests.
  QString dump() const;
};

// Reads the tree of a project file. Projects read through sub-projects are
// remembered, so that a project referring back to one already read ends.
class KolvaneProjectReader {
public:
  enum Error { None = 0, Unreadable = 1, NotAProject = 2, DirectoryUnlisted = 3 };
  explicit KolvaneProjectReader(const QString& path, std::set<QString>* read = nullptr);
  // The tree, or null (see error()).
  std::unique_ptr<KolvaneTreeNode> load();
  int error() const { return m_error; }

private:
  std::unique_ptr<KolvaneTreeNode> loadXml();
  std::unique_ptr<KolvaneTreeNode> loadResourceForm();
  QString m_path;
  int m_error = None;
  std::set<QString> m_ownSet;
  std::set<QString>* m_read;
};

// The dialog in which the user picks a project and a node of it.
class KolvaneSelectDialog : public QDialog {
  Q_OBJECT
public:
  explicit KolvaneSelectDialog(QWidget* parent = nullptr, bool editable = true);
  ~KolvaneSelectDialog() override;
  QString projectPath() const { return m_projectPath; }
  // The chosen node's dotted path (quoted when it holds a blank); empty for the project.
  QString nodePath() const { return m_nodePath; }
  QLineEdit* projectEdit() const { return m_edit; }
  QTreeWidget* tree() const { return m_tree; }

public slots:
  void browse();
  // Loads the tree of the edit box's project; false (with a message) when it cannot.
  bool openProject();
  void accept() override;

private:
  void addNodes(QTreeWidgetItem* parent, const KolvaneTreeNode& node);
  QLineEdit* m_edit;
  QTreeWidget* m_tree;
  QString m_projectPath;
  QString m_nodePath;
  std::vector<std::unique_ptr<KolvaneTreeNode>> m_loaded;
};

// The adapter's resource strings by number.
QString kolvaneAdapterString(int id);
