// The node that holds other nodes (groups, applications, libraries, test
// nodes and the project): its file form, what may be dropped on it, the
// opening of report viewers on its output files, and the creation of child
// nodes. Its menus are built by the widget library.
#pragma once

#include "project/qdstnode.h"

#include <QMap>
#include <QPointer>

class QDStNodeContainer : public QDStNode {
  Q_OBJECT
public:
  // A built-in entry of the report menu: viewer feature, entry text, output-file kind.
  struct ReportEntry {
    const char* feature;
    const char* text;
    const char* kind;
  };
  // "Reporter", "Svi", "Tvi", "Duv", "Ruz" and "CRC", in menu order.
  static const QList<ReportEntry>& reportEntries();
  // Viewer features never listed among the extended viewers.
  static const QStringList& neverExtendedViewers();

  QDStNodeContainer(const QString& name, const QString& icon, QDStData* parent, QDStData* after);
  // A container read from its `group` element.
  QDStNodeContainer(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeContainer(QDRes* group, QDStData* parent, QDStData* after);

  bool acceptDrop(QDStData* item) const override;
  QMimeData* dragObject(bool copy, QWidget* source) override;
  QStringList vcsItems() override;
  void write(QTextStream& stream, int indent) override;
  quint32 settingsMask() const override { return 0x100; }
  QStringList disableViewerList() const override { return {QStringLiteral("Tpm")}; }

  // The viewer features of the studio that the report menu does not hold itself.
  QStringList extendedViewers() const { return m_extendedViewers; }
  void setExtendedViewers(const QStringList& features) { m_extendedViewers = features; }
  // The window opened last for a viewer feature, or null.
  QObject* openViewer(const QString& feature) const { return m_openViewers.value(feature); }
  // Records the window opened for a viewer feature, for the next opening to reuse.
  void setOpenViewer(const QString& feature, QObject* window) { m_openViewers.insert(feature, window); }
  // What tells a viewer window that its files are this node's: number 0 and
  // the node's dotted path (every ancestor's name and ".", then its own).
  nodeData viewerNodeData() const;
  // A name for a new node asked from the user, unique in the project; null when cancelled.
  QString getNodeName(const QString& title, const QString& label);
  // The features of the test-node plug-ins.
  static QStringList testNodePluginFeatures();

public slots:
  void copy() override;
  void doubleClickAction() override;
  void paste() override;
  void openReportById(int id, bool warn = true);
  void openReportByName(const QString& name, bool warn = true);
  void addGroupNode();
  void addApplicationNode();
  void addLibraryNode();
  void addLibraryReference();
  void addUnitTestingNode();
  void addObjectTestingNode();
  void addSystemTestingNode();
  void addJavaTestingNode();
  void addTestNodePlugin(const QString& feature);
  void appendGroupNode();
  void appendApplicationNode();
  void appendLibraryNode();
  void appendUnitTestingNode();
  void appendObjectTestingNode();
  void appendSystemTestingNode();
  void appendJavaTestingNode();
  void appendTestNodePlugin(const QString& feature);
  void addChildWithId(int id);
  void appendWithId(int id);

protected:
  // A container whose node part is read from a `node` element; kinds with
  // an element of their own read their children themselves.
  struct NodePartOnly {};
  QDStNodeContainer(NodePartOnly, const QDomElement& node, int version, QDStData* parent, QDStData* after)
      : QDStNode(node, version, parent, after) {}
  void init(const QDomElement& element, int version);

private:
  // Creates a node of a built-in kind named by the user, under this
  // container or after it, and records its addition for undo.
  void createNode(const char* kind, const QString& title, const QString& label, bool append);
  void createPluginNode(const QString& feature, bool append);
  // Switches the keys of the file references below to absolute paths and back.
  void fileKeysAbsolute(bool absolute);

  QMap<QString, QPointer<QObject>> m_openViewers;
  QStringList m_extendedViewers;
};
