// The port tree's node kinds, their builders and menus, and the commands
// of the tree.
#include "porttree.h"

#include "dialogs.h"
#include "itemeditors.h"
#include "porteditui.h"
#include "tdpversion.h"
#include "toolkit/qdprocess.h"
#include "xdpfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTemporaryDir>

#include <map>

QDPortEditNode::QDPortEditNode(QTreeWidget* view, QDomElement element, int type)
    : QDXmlEditorNode(view, element) {
  // The item type is fixed at construction in Qt; the renameable kinds
  // keep their number in the data role instead.
  setData(0, Qt::UserRole + 1, type);
  setExpanded(true);
}

QDPortEditNode::QDPortEditNode(QTreeWidgetItem* parent, QTreeWidgetItem* after, QDomElement element, int type)
    : QDXmlEditorNode(static_cast<QTreeWidget*>(nullptr), element) {
  setData(0, Qt::UserRole + 1, type);
  // Builders add after the node they made last: appending then costs
  // nothing, where looking the sibling up would cost a pass over the children.
  const int count = parent->childCount();
  if (!after)
    parent->insertChild(0, this);
  else if (count > 0 && parent->child(count - 1) == after)
    parent->addChild(this);
  else
    parent->insertChild(parent->indexOfChild(after) + 1, this);
  setExpanded(true);
}

bool QDPortEditNode::buildChild(QDPortEditNode*, QDomElement&) { return true; }
QDTdpViewer* QDPortEditNode::createViewer(QWidget*, QDTdpDocBrowser*) { return nullptr; }

QString QDPortEditNode::labelOf(const QDomElement& element) { return xdpLabel(element); }

void QDPortEditNode::okRename(int column) {
  if (column == 0 && isRenameable() && data().attribute(QStringLiteral("Name")) != text(0))
    data().setAttribute(QStringLiteral("Name"), text(0));
}

template <typename Node>
Node* QDPortEditNode::add(QTreeWidgetItem*& last, QDomElement element) {
  auto* node = new Node(this, last, element);
  last = node;
  return node;
}

namespace {

// The kinds without children of their own, by the editor they show.
template <typename Viewer>
class LeafNode : public QDPortEditNode {
public:
  LeafNode(QTreeWidgetItem* parent, QTreeWidgetItem* after, QDomElement element, int type = Type)
      : QDPortEditNode(parent, after, element, type) {
    setCaption(labelOf(element));
  }
  QDTdpViewer* createViewer(QWidget* parent, QDTdpDocBrowser* browser) override {
    return new Viewer(data(), parent, browser);
  }
};

using CommentNode = LeafNode<QDCommentViewer>;

}  // namespace

// The kinds, named as the rest of the editor knows them.
class QDIsSettingsNode : public LeafNode<QDIsViewer> { using LeafNode::LeafNode; };
class QDFreeTextNode : public LeafNode<QDFreeText> { using LeafNode::LeafNode; };
class QDParserTextNode : public LeafNode<QDFreeText> { using LeafNode::LeafNode; };
class QDChoiceNode : public LeafNode<QDChoiceViewer> { using LeafNode::LeafNode; };
class QDItemNode : public LeafNode<QDItemViewer> { using LeafNode::LeafNode; };
class QDFunctionNode : public LeafNode<QDFctViewer> { using LeafNode::LeafNode; };

// Menu of the nodes of BUILD: append a text or a binary file.
static QMenu* appendMenu(QTreeWidget* tree, bool fileNode) {
  auto tr = [](const char* text) { return QCoreApplication::translate("QDBuildNode", text); };
  auto* portTree = qobject_cast<QDPortEditTree*>(tree);
  auto* menu = new QMenu(tree);
  QMenu* sub = menu->addMenu(tr("A&ppend"));
  sub->addAction(tr("Ascii File"), portTree, &QDPortEditTree::appendAsciiFile);
  sub->addAction(tr("Binary File"), portTree, &QDPortEditTree::appendBinaryFile);
  if (fileNode) {
    menu->addSeparator();
    menu->addAction(tr("&Delete"), portTree, &QDPortEditTree::deleteSelectedNode);
    menu->addAction(tr("&Rename"), portTree, &QDPortEditTree::startEdit);
  }
  return menu;
}

class QDBuildStepNode : public LeafNode<QDFctViewer> {
public:
  using LeafNode::LeafNode;
  QMenu* setupPopupMenu() override { return appendMenu(treeWidget(), false); }
};

// An added file of the build: named by the user, with the editor of its kind.
template <typename Viewer, int Kind>
class QDFileNode : public QDPortEditNode {
public:
  QDFileNode(QTreeWidgetItem* parent, QTreeWidgetItem* after, QDomElement element)
      : QDPortEditNode(parent, after, element, Kind) {
    setText(0, element.attribute(QStringLiteral("Name")));
    setFlags(flags() | Qt::ItemIsEditable);
  }
  QDTdpViewer* createViewer(QWidget* parent, QDTdpDocBrowser* browser) override {
    return new Viewer(data(), parent, browser);
  }
  QMenu* setupPopupMenu() override { return appendMenu(treeWidget(), true); }
};

using QDAsciiFileNode = QDFileNode<QDFreeText, QDPortEditNode::AsciiFileType>;
using QDBinaryFileNode = QDFileNode<QDCommentViewer, QDPortEditNode::BinaryFileType>;

class QDRootNode : public QDPortEditNode {
public:
  QDRootNode(QTreeWidget* view, QDomElement element) : QDPortEditNode(view, element, RootType) {
    setText(0, element.attribute(QStringLiteral("Name")));
    setFlags(flags() | Qt::ItemIsEditable);
    setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
  QDTdpViewer* createViewer(QWidget* parent, QDTdpDocBrowser* browser) override {
    return new QDCommentViewer(data(), parent, browser);
  }
  QMenu* setupPopupMenu() override {
    auto* menu = new QMenu(treeWidget());
    menu->addAction(QCoreApplication::translate("QDRootNode", "&Rename", "popup menu"),
                    qobject_cast<QDPortEditTree*>(treeWidget()), &QDPortEditTree::startEdit);
    return menu;
  }
};

// Nodes with children and a comment editor: each builds from a table of tags.
class QDGroupNodeBase : public QDPortEditNode {
public:
  QDGroupNodeBase(QTreeWidgetItem* parent, QTreeWidgetItem* after, QDomElement element)
      : QDPortEditNode(parent, after, element) {
    setCaption(labelOf(element));
    setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
  QDTdpViewer* createViewer(QWidget* parent, QDTdpDocBrowser* browser) override {
    return new QDCommentViewer(data(), parent, browser);
  }
};

enum WidgetType { FreeText, Group, MacroList, Choice, JavaGroup, JvmpiGroup, SubGroup, Function };

static bool buildTable(QDPortEditNode* self, QDomElement first, const std::map<QString, WidgetType>& table);

class QDIsNode : public QDGroupNodeBase {
public:
  using QDGroupNodeBase::QDGroupNodeBase;
  bool buildChild(QDPortEditNode*, QDomElement& element) override {
    static const QStringList languages{"IS_C", "IS_CPP", "IS_A", "IS_A83", "IS_JAVA", "IS_ALL"};
    QTreeWidgetItem* last = nullptr;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
      if (languages.contains(e.tagName())) add<QDIsSettingsNode>(last, e);
    return true;
  }
};

class QDBuildNode : public QDGroupNodeBase {
public:
  using QDGroupNodeBase::QDGroupNodeBase;
  bool buildChild(QDPortEditNode*, QDomElement& element) override {
    static const QStringList steps{"ASSEMBLER", "COMPILATION", "PREPROCESSING", "LIBRARY",
                                   "LINK",      "EXECUTE",     "EXECUTEDBG"};
    QTreeWidgetItem* last = nullptr;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
      if (steps.contains(e.tagName()))
        add<QDBuildStepNode>(last, e);
      else if (e.tagName() == QLatin1String("NEWCMDFILE"))
        add<QDAsciiFileNode>(last, e);
      else if (e.tagName() == QLatin1String("NEWBINFILE"))
        add<QDBinaryFileNode>(last, e);
    }
    return true;
  }
  QMenu* setupPopupMenu() override {
    auto* tree = qobject_cast<QDPortEditTree*>(treeWidget());
    auto* menu = new QMenu(tree);
    QMenu* sub = menu->addMenu(QCoreApplication::translate("QDBuildNode", "&Add Child"));
    sub->addAction(QCoreApplication::translate("QDBuildNode", "Ascii File"), tree, &QDPortEditTree::addChildAsciiFile);
    sub->addAction(QCoreApplication::translate("QDBuildNode", "Binary File"), tree,
                   &QDPortEditTree::addChildBinaryFile);
    return menu;
  }
};

// A group whose children come from one tag table.
template <int Which>
class QDTableGroupNode : public QDGroupNodeBase {
public:
  using QDGroupNodeBase::QDGroupNodeBase;
  bool buildChild(QDPortEditNode*, QDomElement& element) override;
};

static const std::map<QString, WidgetType>& libConfTable() {
  static const std::map<QString, WidgetType> t{
      {"FREE_TEXT_BEFORE_FOR_INSTR", FreeText}, {"FREE_TEXT_BEFORE_FOR_TDP", FreeText},
      {"FREE_TEXT_BEFORE_FOR_INSTR_AND_GEN", FreeText}, {"FREE_TEXT_AFTER_FOR_TDP", FreeText},
      {"FREE_TEXT_WITH_PRIV_IO_ADS", FreeText}, {"FREE_TEXT_ADD_PRIV_IO_ADS", FreeText},
      {"COMPILER_SPECIFICS", Group}, {"APPLICATION_SPECIFICS", Group}, {"TESTING_SPECIFICS", Group},
      {"IO", Group}, {"HEAP", Group}, {"FUNCTIONS", Group},
      {"RESTRICTIONS", MacroList}, {"TYPES", MacroList}, {"CONSTANTS", MacroList}, {"COMPONENTTESTING", MacroList},
      {"CLOCK", Choice}, {"THREADS", Choice}, {"CUSTOMJAVA", JavaGroup}, {"CUSTOMJVMPI", JvmpiGroup}};
  return t;
}

static const std::map<QString, WidgetType>& groupTable() {
  static const std::map<QString, WidgetType> t{
      {"SYSTEM_TESTING", SubGroup}, {"OBSERVATIONS", SubGroup},
      {"EXIT", Choice}, {"DATE", Choice}, {"GENERAL_IO", Choice}, {"ERROR_IO", Choice}, {"GENERAL_HEAP", Choice},
      {"LOWLEVEL_MEMLIB", Choice}, {"MEMLIB_EXTENSION", Choice},
      {"PREPROCESSING_SPECIFICS", MacroList}, {"LINKAGE", MacroList}, {"CPP_SPECIFICS", MacroList},
      {"DATA_TYPES", MacroList}, {"SPRINTF", MacroList}, {"MAIN_RETURN", MacroList}, {"STRING_SUPPORT", MacroList},
      {"FLOAT_SUPPORT", MacroList}, {"SETTINGS_IO", MacroList},
      {"PRIV_INIT", Function}, {"PRIV_CLOCK", Function}, {"PRIV_OPEN", Function}, {"PRIV_WRITELN", Function},
      {"PRIV_CLOSE", Function},
      {"FREE_TEXT_WITH_PRIV_IO_ADB", FreeText}, {"FREE_TEXT_TOP_ADD_PRIV_IO_ADB", FreeText},
      {"FREE_TEXT_ADD_PRIV_IO_ADB", FreeText}};
  return t;
}

static const std::map<QString, WidgetType>& subGroupTable() {
  static const std::map<QString, WidgetType> t{
      {"MEMCPY", Choice}, {"GETHOSTNAME", Choice}, {"RDV", Choice}, {"ATEXIT", Choice}, {"GETENV", Choice},
      {"GETPID", Choice}, {"SIGNAL", Choice}, {"LONGJMP", Choice}, {"DYNTRACK", MacroList},
      {"INITSUPPORTED", MacroList}};
  return t;
}

static const std::map<QString, WidgetType>& javaTable() {
  static const std::map<QString, WidgetType> t{{"JAVA_IMPORTS", FreeText},   {"JAVA_EARLYINIT", Choice},
                                               {"JAVA_THREADS", Choice},     {"JAVA_DATARETRIEVAL", Choice},
                                               {"JAVA_CLOCK", Choice}};
  return t;
}

static const std::map<QString, WidgetType>& jvmpiTable() {
  static const std::map<QString, WidgetType> t{
      {"FREE_TEXT_BEFORE_FOR_TDP", FreeText}, {"FREE_TEXT_AFTER_FOR_TDP", FreeText}, {"BUILD_JVMPI", FreeText},
      {"JVMPI_HEAP", Choice}, {"JVMPI_IO", Choice}, {"JVMPI_ERROR", Choice}, {"JVMPI_STRING", Choice},
      {"JVMPI_DATE_IN_MILLISEC", Choice}, {"JVMPI_SOCKET", Choice}};
  return t;
}

using QDLibGroupNode = QDTableGroupNode<0>;
using QDLibSubGroupNode = QDTableGroupNode<1>;
using QDJavaGroupNode = QDTableGroupNode<2>;
using QDJvmpiGroupNode = QDTableGroupNode<3>;

template <int Which>
bool QDTableGroupNode<Which>::buildChild(QDPortEditNode*, QDomElement& element) {
  static const std::map<QString, WidgetType>* tables[] = {&groupTable(), &subGroupTable(), &javaTable(),
                                                          &jvmpiTable()};
  return buildTable(this, element.firstChildElement(), *tables[Which]);
}

static bool buildTable(QDPortEditNode* self, QDomElement first, const std::map<QString, WidgetType>& table) {
  QTreeWidgetItem* last = nullptr;
  bool result = true;
  for (QDomElement e = first; !e.isNull(); e = e.nextSiblingElement()) {
    const auto it = table.find(e.tagName());
    if (it == table.end()) continue;
    QDPortEditNode* node = nullptr;
    switch (it->second) {
      case FreeText: node = new QDFreeTextNode(self, last, e); break;
      case MacroList: node = new QDItemNode(self, last, e); break;
      case Choice: node = new QDChoiceNode(self, last, e); break;
      case Function: node = new QDFunctionNode(self, last, e); break;
      case Group: node = new QDLibGroupNode(self, last, e); break;
      case SubGroup: node = new QDLibSubGroupNode(self, last, e); break;
      case JavaGroup: node = new QDJavaGroupNode(self, last, e); break;
      case JvmpiGroup: node = new QDJvmpiGroupNode(self, last, e); break;
    }
    last = node;
    result = node->buildChild(node, e);
  }
  return result;
}

class QDLibConfNode : public QDGroupNodeBase {
public:
  using QDGroupNodeBase::QDGroupNodeBase;
  bool buildChild(QDPortEditNode*, QDomElement& element) override {
    QDomElement conf;
    for (const char* tag : {"LIBCONFC", "LIBCONFA", "LIBCONFJAVA"})
      if (conf.isNull()) conf = element.firstChildElement(QLatin1String(tag));
    return buildTable(this, conf.firstChildElement(), libConfTable());
  }
};

class QDPcKlvNode : public QDPortEditNode {
public:
  QDPcKlvNode(QTreeWidgetItem* parent, QTreeWidgetItem* after, QDomElement element)
      : QDPortEditNode(parent, after, element), m_first(element.firstChild().toElement()) {
    setCaption(m_first.isNull() ? QString() : labelOf(m_first));
  }
  QDomElement& data() override { return m_first; }
  QDTdpViewer* createViewer(QWidget* parent, QDTdpDocBrowser* browser) override {
    return m_first.isNull() ? nullptr : new QDFreeText(m_first, parent, browser);
  }

private:
  QDomElement m_first;
};

class QDPcEdgNode : public QDGroupNodeBase {
public:
  using QDGroupNodeBase::QDGroupNodeBase;
  bool buildChild(QDPortEditNode*, QDomElement& element) override {
    QTreeWidgetItem* last = nullptr;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
      if (e.tagName() == QLatin1String("PCOPP") || e.tagName() == QLatin1String("PCHPP"))
        add<QDParserTextNode>(last, e);
    return true;
  }
};

class QDParserNode : public QDGroupNodeBase {
public:
  using QDGroupNodeBase::QDGroupNodeBase;
  bool buildChild(QDPortEditNode*, QDomElement& element) override {
    static const QStringList texts{"STANDARDA83", "STANDARDA95", "SYSTEMADA83", "SYSTEMADA95", "JTESTXML", "PCOPP"};
    const QDomNode second = element.firstChild().nextSibling();
    QTreeWidgetItem* last = nullptr;
    bool result = true;
    for (QDomElement e = second.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
      if (e.tagName() == QLatin1String("PC_KLV")) {
        add<QDPcKlvNode>(last, e);
      } else if (e.tagName() == QLatin1String("PC_EDG")) {
        auto* node = add<QDPcEdgNode>(last, e);
        result = node->buildChild(node, e);
      } else if (texts.contains(e.tagName())) {
        add<QDParserTextNode>(last, e);
      }
    }
    return result;
  }
};

// --- the tree ---

QDPortEditTree::QDPortEditTree(QWidget* parent, const char* name) : QTreeWidget(parent) {
  setObjectName(QString::fromLatin1(name));
  setColumnCount(1);
  setHeaderLabels({tr("Names")});
  setHeaderHidden(true);
  setSortingEnabled(false);
  setRootIsDecorated(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Only the user's renames reach the document, not the setting up of nodes.
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (m_building) return;
    if (auto* node = dynamic_cast<QDPortEditNode*>(item)) node->okRename(column);
  });
}

QDPortEditTree::~QDPortEditTree() {
  delete m_encoding;
  closeWaitDialog();
}

void QDPortEditTree::clear() {
  QTreeWidget::clear();
  m_insertion = nullptr;
  m_modified = false;
}

bool QDPortEditTree::buildTree(QDomElement root) {
  if (root.tagName() != QLatin1String("TDP")) return false;
  const QScopedValueRollback<bool> building(m_building, true);
  auto* rootNode = new QDRootNode(this, root);
  QDPortEditNode *is = nullptr, *build = nullptr, *lib = nullptr, *parser = nullptr;
  bool result = true;
  for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    QDPortEditNode* node = nullptr;
    const QString tag = e.tagName();
    // IS, BUILD, LIBCONF and PARSERCONF come in that order, whatever the document's.
    if (tag == QLatin1String("IS"))
      node = is = new QDIsNode(rootNode, nullptr, e);
    else if (tag == QLatin1String("BUILD"))
      node = build = new QDBuildNode(rootNode, is, e);
    else if (tag == QLatin1String("LIBCONF"))
      node = lib = new QDLibConfNode(rootNode, build, e);
    else if (tag == QLatin1String("PARSERCONF"))
      node = parser = new QDParserNode(rootNode, lib, e);
    if (!node) continue;
    result = node->buildChild(node, e);
    if (!result) break;
  }
  (void)parser;
  if (QTreeWidgetItem* first = topLevelItem(0)) first->setExpanded(true);
  return result;
}

void QDPortEditTree::closeRename() {
  if (QWidget* editor = focusWidget(); editor && editor != this && isAncestorOf(editor))
    QMetaObject::invokeMethod(this, "commitData", Q_ARG(QWidget*, editor));
}

void QDPortEditTree::deleteSelectedNode() {
  QTreeWidgetItem* item = currentItem();
  auto* node = dynamic_cast<QDPortEditNode*>(item);
  if (!node) return;
  const QString tag = node->data().tagName();
  if (tag != QLatin1String("NEWCMDFILE") && tag != QLatin1String("NEWBINFILE")) return;
  QDomElement e = node->data();
  e.parentNode().removeChild(e);
  if (m_insertion == item) m_insertion = nullptr;
  delete item;
  m_modified = true;
}

void QDPortEditTree::startEdit() {
  QTreeWidgetItem* item = currentItem();
  if (!item) return;
  m_modified = true;
  editItem(item, 0);
}

void QDPortEditTree::appendAsciiFile() { addAsciiFile(currentItem()); }
void QDPortEditTree::addChildAsciiFile() {
  addAsciiFile(currentItem() ? currentItem()->child(0) : nullptr);
}
void QDPortEditTree::appendBinaryFile() { addBinaryFile(currentItem()); }
void QDPortEditTree::addChildBinaryFile() {
  addBinaryFile(currentItem() ? currentItem()->child(0) : nullptr);
}

void QDPortEditTree::addAsciiFile(QTreeWidgetItem* reference) {
  auto* r = dynamic_cast<QDPortEditNode*>(reference);
  // A build node without children has no place to add after.
  if (!r || !r->parent()) return;
  QDomDocument doc = ownerDocument(r->data());
  QDomNode parent = r->data().parentNode();
  QDomElement file = doc.createElement(QStringLiteral("NEWCMDFILE"));
  file.setAttribute(QStringLiteral("Name"), QStringLiteral("NewAsciiFile.txt"));
  parent.appendChild(file);
  file.appendChild(doc.createElement(QStringLiteral("COMMENT")));
  file.appendChild(doc.createElement(QStringLiteral("VALUE")));
  QTreeWidgetItem* owner = r->parent();
  m_building = true;
  auto* node = new QDAsciiFileNode(owner, owner->child(owner->childCount() - 1), file);
  m_building = false;
  setCurrentItem(node);
  startEdit();
  m_modified = true;
}

void QDPortEditTree::addBinaryFile(QTreeWidgetItem* reference) {
  // One encoding at a time: a second command waits for the first to end.
  if (m_encoding) {
    emit statusMsg(tr("Adding binary file..."), 2000);
    return;
  }
  m_insertion = reference;
  const QString chosen = QDPortEditUi::instance()->openFileName(
      tr("Add a Binary File"), QDir::currentPath(), tr("Binary files (*)", "open binary file filter"));
  if (chosen.isEmpty()) return;
  m_binaryPath = chosen;
  emit statusMsg(tr("Adding binary file..."), 33333);
  m_wait = new QDTdpWaitDlg(tr("Please, wait while adding the binary file..."), portEditTitle(), false, nullptr,
                            "wait dialog when adding binary file");
  m_wait->show();
  // The script writes into a directory of our own, never a shared name in
  // the current directory.
  m_encodingDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/portedit-XXXXXX"));
  QStringList command = tdpScriptCommand(m_programPath, QStringLiteral("encode64.pl"));
  command << chosen << m_encodingDir->filePath(QStringLiteral("tmp.txt"));
  m_errorText.clear();
  m_encoding = new QDProcess(this);
  connect(m_encoding, &QDProcess::stderrReceived, this, &QDPortEditTree::getStd);
  connect(m_encoding, &QDProcess::exited, this, &QDPortEditTree::encodingTerminated);
  bool normal = false;
  int status = 0;
  if (!m_encodingDir->isValid() || !m_encoding->start(command, QDir::current(), normal, status, nullptr, true)) {
    closeWaitDialog();
    QDPortEditUi::instance()->message(QDPortEditUi::Critical, portEditTitle(),
                                      command.mid(0, 3).join(QLatin1Char(' ')) + QLatin1Char(' ') + chosen +
                                          QStringLiteral("\nUnable to run command"));
    m_encoding->deleteLater();
    m_encoding = nullptr;
    m_encodingDir.reset();
    emit statusMsg(tr("ERROR: adding binary file aborted."), 2000);
    emit encodingDone();
  }
}

void QDPortEditTree::getStd(const QString& line) {
  if (!line.trimmed().isEmpty()) m_errorText = lastLine(line);
}

void QDPortEditTree::encodingTerminated(bool normalExit, int status) {
  if (!m_encoding) return;
  if (normalExit && status != 0) {
    closeWaitDialog();
    QDPortEditUi::instance()->message(QDPortEditUi::Critical, portEditTitle(), m_errorText);
    emit statusMsg(tr("ERROR during adding binary file."), 2000);
  } else if (normalExit) {
    const bool inserted = insertBinaryFile();
    closeWaitDialog();
    if (inserted) emit statusMsg(tr("Binary file added."), 2000);
  }
  closeWaitDialog();
  m_encoding->deleteLater();
  m_encoding = nullptr;
  m_encodingDir.reset();
  emit encodingDone();
}

bool QDPortEditTree::insertBinaryFile() {
  auto* r = dynamic_cast<QDPortEditNode*>(m_insertion);
  if (!r || !r->parent()) return false;
  const QString output = m_encodingDir->filePath(QStringLiteral("tmp.txt"));
  QFile file(output);
  QDomDocument encoded;
  if (!file.open(QIODevice::ReadOnly)) {
    QDPortEditUi::instance()->message(QDPortEditUi::Critical, tr("Critical Error"),
                                      tr("Cannot open file %1").arg(QStringLiteral("tmp.txt")));
    return false;
  }
  QString message;
  int line = 0, column = 0;
  if (!encoded.setContent(&file, &message, &line, &column)) {
    QDPortEditUi::instance()->message(QDPortEditUi::Critical, tr("Critical Error"),
                                      tr("Parsing error for file %1").arg(QStringLiteral("tmp.txt")) +
                                          tr("\n(%1:%2)").arg(line).arg(column) + message + tr(")"));
    return false;
  }
  QDomDocument doc = ownerDocument(r->data());
  QDomNode parent = r->data().parentNode();
  QDomElement bin = doc.createElement(QStringLiteral("NEWBINFILE"));
  bin.setAttribute(QStringLiteral("Name"), QFileInfo(m_binaryPath).fileName());
  parent.appendChild(bin);
  bin.appendChild(doc.createElement(QStringLiteral("COMMENT")));
  bin.appendChild(doc.importNode(encoded.documentElement(), true));
  QTreeWidgetItem* owner = r->parent();
  m_building = true;
  auto* node = new QDBinaryFileNode(owner, owner->child(owner->childCount() - 1), bin);
  m_building = false;
  m_binaryPath.clear();
  setCurrentItem(node);
  startEdit();
  m_modified = true;
  return true;
}

void QDPortEditTree::closeWaitDialog() {
  if (m_wait) {
    m_wait->close();
    delete m_wait;
    m_wait = nullptr;
  }
}
