// The tree of a port description: one node per element the user looks at
// or edits, each building its children and creating its item editor, and
// the tree widget that renames and deletes nodes and adds text and binary
// files to the build.
#pragma once

#include "toolkit/qdsmallwidgets.h"

#include <QDomElement>
#include <QTreeWidget>

#include <memory>

class QDProcess;
class QDTdpDocBrowser;
class QDTdpViewer;
class QDTdpWaitDlg;
class QTemporaryDir;

// A node bound to one element.
class QDPortEditNode : public QDXmlEditorNode {
public:
  enum { RootType = 1000, AsciiFileType = 2000, BinaryFileType = 3000 };
  QDPortEditNode(QTreeWidget* view, QDomElement element, int type = Type);
  QDPortEditNode(QTreeWidgetItem* parent, QTreeWidgetItem* after, QDomElement element, int type = Type);
  // Builds the nodes of the element's children under the parent (this node when null).
  virtual bool buildChild(QDPortEditNode* parent, QDomElement& element);
  // The item editor of this node, in the edition area; null when none.
  virtual QDTdpViewer* createViewer(QWidget* parent, QDTdpDocBrowser* browser);
  QMenu* setupPopupMenu() override { return nullptr; }
  // True for the root and the file nodes, whose caption is their Name.
  bool isRenameable() const { return rtti() >= RootType; }
  // 1000 for the root, 2000 for a text file, 3000 for a binary file, else 0.
  int rtti() const { return QTreeWidgetItem::data(0, Qt::UserRole + 1).toInt(); }
  // Takes a new caption into the element's Name attribute.
  void okRename(int column);
  // The caption of a Label, translated.
  static QString labelOf(const QDomElement& element);

protected:
  void setCaption(const QString& caption) { setText(0, caption); }
  template <typename Node>
  Node* add(QTreeWidgetItem*& last, QDomElement element);
};

class QDPortEditTree : public QTreeWidget {
  Q_OBJECT
public:
  explicit QDPortEditTree(QWidget* parent = nullptr, const char* name = nullptr);
  ~QDPortEditTree() override;
  // Deletes every node; the tree is then unmodified.
  void clear();
  bool isModified() const { return m_modified; }
  void setModified(bool modified) { m_modified = modified; }
  void setProgramPath(const QString& path) { m_programPath = path; }
  // Builds the tree of a description root; false (and nothing) for another tag.
  bool buildTree(QDomElement root);
  // Accepts a rename open in the tree.
  void closeRename();
  // True while an encoding script runs.
  bool isEncoding() const { return m_encoding != nullptr; }

public slots:
  void deleteSelectedNode();
  void startEdit();
  void appendAsciiFile();
  void addChildAsciiFile();
  void appendBinaryFile();
  void addChildBinaryFile();
  void getStd(const QString& line);
  void encodingTerminated(bool normalExit, int status);

signals:
  void statusMsg(const QString& text, int milliseconds);
  // An encoding ended (whatever its result).
  void encodingDone();

private:
  void addAsciiFile(QTreeWidgetItem* reference);
  void addBinaryFile(QTreeWidgetItem* reference);
  bool insertBinaryFile();
  void closeWaitDialog();

  QString m_programPath;
  QString m_binaryPath;
  QString m_errorText;
  bool m_modified = false;
  bool m_building = false;  // nodes being made: their captions are no renames
  QTreeWidgetItem* m_insertion = nullptr;
  QDProcess* m_encoding = nullptr;
  QDTdpWaitDlg* m_wait = nullptr;
  std::unique_ptr<QTemporaryDir> m_encodingDir;
};
