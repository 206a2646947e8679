// Container nodes: children in the project file, drops and copies, report
// viewers, and the creation of child nodes.
#include "project/qdstnodecontainer.h"

#include "project/qdstdatafactory.h"
#include "project/qdstnodelink.h"
#include "project/qdstproject.h"
#include "project/qdstui.h"
#include "project/qdstundo.h"

#include <QDomElement>
#include <QTextStream>

const QList<QDStNodeContainer::ReportEntry>& QDStNodeContainer::reportEntries() {
  static const QList<ReportEntry> entries = {{"Reporter", QT_TR_NOOP("Test"), "XRD"},
                                             {"Svi", QT_TR_NOOP("Memory Profile"), "TMF"},
                                             {"Tvi", QT_TR_NOOP("Performance Profile"), "TZF"},
                                             {"Duv", QT_TR_NOOP("Code Coverage"), "FDC"},
                                             {"Ruz", QT_TR_NOOP("Static Metrics"), "MET"},
                                             {"CRC", QT_TR_NOOP("Code Review"), "CRC"}};
  return entries;
}

const QStringList& QDStNodeContainer::neverExtendedViewers() {
  static const QStringList list = {QStringLiteral("Reporter"), QStringLiteral("Svi"), QStringLiteral("Tvi"),
                                   QStringLiteral("Duv"),      QStringLiteral("Ruz"), QStringLiteral("Tracer"),
                                   QStringLiteral("Kvx"),      QStringLiteral("Tpm"), QStringLiteral("CRC")};
  return list;
}

QDStNodeContainer::QDStNodeContainer(const QString& name, const QString& icon, QDStData* parent, QDStData* after)
    : QDStNode(name, icon, parent, after) {}

QDStNodeContainer::QDStNodeContainer(const QDomElement& element, int version, QDStData* parent, QDStData* after)
    : QDStNode(element.firstChildElement(), version, parent, after) {
  init(element, version);
}

QDStNodeContainer::QDStNodeContainer(QDRes* group, QDStData* parent, QDStData* after)
    : QDStNode(group, parent, after) {}

void QDStNodeContainer::init(const QDomElement& element, int version) {
  if (!CHECK_TAG(element, QStringLiteral("group"))) return;
  const QDomElement children = element.firstChildElement(QStringLiteral("group_child"));
  if (!children.isNull()) initChildren(children, version, {QStringLiteral("QDStNode")});
}

void QDStNodeContainer::write(QTextStream& stream, int indent) {
  indentXML(stream, indent);
  stream << "<group>\n";
  QDStNode::write(stream, indent + 1);
  indentXML(stream, indent + 1);
  stream << "<group_child>\n";
  for (QDStData* c = child(); c; c = c->next()) c->write(stream, indent + 2);
  indentXML(stream, indent + 1);
  stream << "</group_child>\n";
  indentXML(stream, indent);
  stream << "</group>\n";
}

bool QDStNodeContainer::acceptDrop(QDStData* item) const {
  if (!item || item->inherits("QDStNodeVirtualTester")) return false;
  for (const char* kind : {"QDStNodeTest", "QDStNodeGroup", "QDStNodeFileRef", "QDStNodeUser", "QDStNodeLibrary"})
    if (item->inherits(kind)) return true;
  return false;
}

void QDStNodeContainer::fileKeysAbsolute(bool absolute) {
  const char* method = absolute ? "changeKeyToAbsoluteFilePath" : "changeKeyToRelativeFilePath";
  for (QDStData* ref : childrenOfClass("QDStNodeFileRef", true)) QMetaObject::invokeMethod(ref, method);
}

void QDStNodeContainer::copy() {
  fileKeysAbsolute(true);
  QDStNode::copy();
  fileKeysAbsolute(false);
}

QMimeData* QDStNodeContainer::dragObject(bool copy, QWidget* source) {
  fileKeysAbsolute(true);
  QMimeData* data = QDStNode::dragObject(copy, source);
  fileKeysAbsolute(false);
  return data;
}

void QDStNodeContainer::paste() {
  QDStData* item = clipboardContentToData();
  if (item && item->inherits("QDStFile")) {
    createNodeFileRefForFile(item, this, nullptr);
    delete item;
    return;
  }
  delete item;
  QDStNode::paste();
}

QStringList QDStNodeContainer::vcsItems() {
  QStringList items;
  for (QDStNode* c : children()) items.append(c->vcsItems());
  return items;
}

void QDStNodeContainer::doubleClickAction() {
  if (studioIFace()) openReportById(1000, true);
}

void QDStNodeContainer::openReportById(int id, bool warn) {
  if (!studioIFace()) return;
  const QString name = getViewerNameById(id);
  if (!name.isNull()) openReportByName(name, warn);
}

void QDStNodeContainer::openReportByName(const QString& name, bool warn) {
  StudioInterface* studio = studioIFace();
  if (!studio || disableViewerList().contains(name)) return;
  if (name == QLatin1String("All_Report")) {
    studio->enableViewerMenu(false);
    for (const QString& feature : studio->featureList(QDStInterfaceId::viewer)) openReportByName(feature, false);
    studio->enableViewerMenu(true);
    return;
  }
  QDStUserInterface* ui = QDStUserInterface::current();
  const bool interactive = !QDStProject::modeBatch();
  const QString title = tr("%1 Viewer", "Message Box Critical Title, %1 is the viewer name").arg(name);
  QStringList files;
  QUnknownInterface* iface = nullptr;
  outFileNameForViewer(name, files, &iface);
  auto* viewer = dynamic_cast<QDStViewerPlugin*>(iface);
  if (!viewer) {
    if (iface) iface->release();
    ui->message(QDStUserInterface::Critical, title,
                tr("Unable to access to the viewer interface.", "Message Box Critical Text"), interactive);
    return;
  }
  if (files.isEmpty()) {
    iface->release();
    if (warn)
      ui->message(QDStUserInterface::Critical, title,
                  tr("Cannot view this report. \nNo file generated.",
                     "Message Box Critical Text, %1 is the pattern name"),
                  interactive);
    return;
  }
  const nodeData node = viewerNodeData();
  ui->setWaitCursor(true);
  QObject* window = ui->showViewer(m_openViewers.value(name), viewer, name, files, node);
  ui->setWaitCursor(false);
  iface->release();
  if (!window) {
    ui->message(QDStUserInterface::Critical, title, tr("Unable to create this viewer."), interactive);
    return;
  }
  m_openViewers.insert(name, window);
}

nodeData QDStNodeContainer::viewerNodeData() const {
  nodeData node;
  for (QDStData* a : parentsOfClass(nullptr)) node.name.prepend(a->name() + u'.');
  node.name += name();
  return node;
}

QStringList QDStNodeContainer::testNodePluginFeatures() {
  return QDStNodePluginCenter::nodePluginCenter()->featureList(QDStInterfaceId::node);
}

QString QDStNodeContainer::getNodeName(const QString& title, const QString& label) {
  QDStUserInterface* ui = QDStUserInterface::current();
  for (;;) {
    const QString name = ui->askText(title, label);
    if (name.isEmpty()) return QString();
    QDStData* p = project();
    QDStData* same = p ? p->searchChildOfClass(name, nullptr, true) : nullptr;
    // Names inside sub-projects belong to those projects.
    if (same && same->project() != p) same = nullptr;
    if (p && (p->name() == name || same)) {
      ui->message(QDStUserInterface::Warning, QDStData::caption(),
                  tr("This name already exists, You must enter another name", "Message Box Warning Text"), true);
      continue;
    }
    return name;
  }
}

void QDStNodeContainer::createNode(const char* kind, const QString& title, const QString& label, bool append) {
  QDStData* under = append ? parent() : this;
  if (!under) return;
  QDStDataFactory::NodeMaker make = QDStDataFactory::nodeMaker(QString::fromLatin1(kind));
  if (!make) return;
  const QString name = getNodeName(title, label);
  if (name.isNull()) return;
  QDStData* node = make(name, under, append ? this : nullptr);
  if (!node) return;
  under->addChild(node, nullptr);
  undoManager()->add(new QDStDataUndoAction(QDStDataUndoAction::AddAction, node));
}

void QDStNodeContainer::createPluginNode(const QString& feature, bool append) {
  QDStData* under = append ? parent() : this;
  if (!under) return;
  QUnknownInterface* iface = nullptr;
  QDStNodePluginCenter::nodePluginCenter()->queryComponentInterface(feature, QDStInterfaceId::node, &iface);
  auto* plugin = dynamic_cast<QDStTestNodePlugin*>(iface);
  if (!plugin) {
    if (iface) iface->release();
    return;
  }
  const QString name = getNodeName(
      tr("Create %1 Node", "Dialog Title, %1 is the feature name").arg(plugin->displayName(feature)),
      tr("Name of your test:", "Dialog Text"));
  QDStData* node = name.isNull() ? nullptr : plugin->createNode(feature, name, under, append ? this : nullptr);
  iface->release();
  if (!node) return;
  under->addChild(node, nullptr);
  undoManager()->add(new QDStDataUndoAction(QDStDataUndoAction::AddAction, node));
}

#define DV_TITLE(text) tr(text, "Dialog Title")
#define DV_LABEL(text) tr(text, "Dialog Text")

void QDStNodeContainer::addGroupNode() {
  createNode("group", DV_TITLE("Create Group Node"), DV_LABEL("Name of the group:"), false);
}
void QDStNodeContainer::appendGroupNode() {
  createNode("group", DV_TITLE("Create Group Node"), DV_LABEL("Name of your group:"), true);
}
void QDStNodeContainer::addApplicationNode() {
  createNode("application", DV_TITLE("Create Application Node"), DV_LABEL("Name of your application:"), false);
}
void QDStNodeContainer::appendApplicationNode() {
  createNode("application", DV_TITLE("Create Application Node"), DV_LABEL("Name of your application:"), true);
}
void QDStNodeContainer::addLibraryNode() {
  createNode("library", DV_TITLE("Create Library Node"), DV_LABEL("Name of your library:"), false);
}
void QDStNodeContainer::appendLibraryNode() {
  createNode("library", DV_TITLE("Create Library Node"), DV_LABEL("Name of your library:"), true);
}
void QDStNodeContainer::addUnitTestingNode() {
  createNode("unit_testing", DV_TITLE("Create Component Testing for C or Ada Node"), DV_LABEL("Name of your test:"),
             false);
}
void QDStNodeContainer::appendUnitTestingNode() {
  createNode("unit_testing", DV_TITLE("Create Component Testing for C or Ada Node"), DV_LABEL("Name of your test:"),
             true);
}
void QDStNodeContainer::addObjectTestingNode() {
  createNode("object_testing", DV_TITLE("Create Component Testing for C++ Node"), DV_LABEL("Name of your test:"),
             false);
}
void QDStNodeContainer::appendObjectTestingNode() {
  createNode("object_testing", DV_TITLE("Create Component Testing for C++ Node"), DV_LABEL("Name of your test:"),
             true);
}
void QDStNodeContainer::addSystemTestingNode() {
  createNode("system_testing", DV_TITLE("Create System Testing Node"), DV_LABEL("Name of your test:"), false);
}
void QDStNodeContainer::appendSystemTestingNode() {
  createNode("system_testing", DV_TITLE("Create System Testing Node"), DV_LABEL("Name of your test:"), true);
}
void QDStNodeContainer::addJavaTestingNode() {
  createNode("java_testing", DV_TITLE("Create Component Testing for Java Node"), DV_LABEL("Name of your test:"),
             false);
}
void QDStNodeContainer::appendJavaTestingNode() {
  createNode("java_testing", DV_TITLE("Create Component Testing for Java"), DV_LABEL("Name of your test:"), true);
}
void QDStNodeContainer::addTestNodePlugin(const QString& feature) { createPluginNode(feature, false); }
void QDStNodeContainer::appendTestNodePlugin(const QString& feature) { createPluginNode(feature, true); }

void QDStNodeContainer::addChildWithId(int id) {
  const QStringList features = testNodePluginFeatures();
  if (id >= 10 && id - 10 < features.size()) addTestNodePlugin(features[id - 10]);
}

void QDStNodeContainer::appendWithId(int id) {
  const QStringList features = testNodePluginFeatures();
  if (id >= 10 && id - 10 < features.size()) appendTestNodePlugin(features[id - 10]);
}

void QDStNodeContainer::addLibraryReference() {
  QDStUserInterface* ui = QDStUserInterface::current();
  QDStData* p = project();
  const QList<QDStData*> libraries = p ? p->childrenOfClass("QDStNodeLibrary", true) : QList<QDStData*>();
  if (libraries.isEmpty()) {
    ui->message(QDStUserInterface::Warning, caption(),
                tr("No library has been created in the project.\nCreates a library node before and retry it"), true);
    return;
  }
  QList<QDStNode*> offered;
  QStringList names;
  for (QDStData* l : libraries)
    if (l != this) {
      offered.append(toNode(l));
      names.append(l->name());
    }
  const QStringList chosen = ui->askChecked(caption(), tr("Select library node"), names);
  // A name chosen twice is linked twice; names are matched in list order.
  QList<bool> used(offered.size(), false);
  for (const QString& n : chosen) {
    for (int i = 0; i < offered.size(); ++i) {
      if (used[i] || names[i] != n) continue;
      used[i] = true;
      auto* link = new QDStNodeLink(offered[i], this, nullptr);
      link->setName(offered[i]->name() + QStringLiteral("(library)"));
      addChild(link, nullptr);
      undoManager()->add(new QDStDataUndoAction(QDStDataUndoAction::AddAction, link));
      break;
    }
  }
}
