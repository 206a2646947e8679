// The tree pane: the two lists of the metrics tree and their icons.
#include "qmetviewtree.h"

#include "metrics/qmetmodel.h"
#include "toolkit/qdpixmap.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPixmapCache>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

struct KindIcon {
  const char* kind;
  const char* image;
  const char* letters;
  QRgb colour;
};

const KindIcon kIcons[32] = {
    {"ROOT", "root_xpm", "R", 0x1e90ff},
    {"FILE", "file_xpm", "", 0},
    {"CLASS", "class_xpm", "", 0},
    {"PACKAGE_SPEC", "package_spec_xpm", "", 0},
    {"PACKAGE", "package_xpm", "", 0},
    {"PACKAGE_GEN", "package_gen_xpm", "Pg", 0x2f4f4f},
    {"PACKAGE_INST", "package_inst_xpm", "Pi", 0x2f4f4f},
    {"TASK_TYPE", "task_type_xpm", "Tt", 0x8b0000},
    {"TASK_OBJECT", "task_object_xpm", "To", 0x8b0000},
    {"TASK", "task_xpm", "T", 0x8b0000},
    {"FUNCTION_DECL", "function_decl_xpm", "fd", 0x006400},
    {"FUNCTION", "function_xpm", "", 0},
    {"FUNCTION_GEN", "function_gen_xpm", "fg", 0x006400},
    {"FUNCTION_INST", "function_inst_xpm", "fi", 0x006400},
    {"CONSTRUCTOR", "constructor_xpm", "c+", 0x8b4513},
    {"DESTRUCTOR", "destructor_xpm", "c~", 0x8b4513},
    {"METHOD", "method_xpm", "m", 0x8b4513},
    {"PROCEDURE_DECL", "procedure_decl_xpm", "pd", 0x00008b},
    {"PROCEDURE", "procedure_xpm", "p", 0x00008b},
    {"PROCEDURE_GEN", "procedure_gen_xpm", "pg", 0x00008b},
    {"PROCEDURE_INST", "procedure_inst_xpm", "pi", 0x00008b},
    {"PROTECTED_TYPE", "protected_type_xpm", "Rt", 0x800080},
    {"PROTECTED_OBJECT", "protected_object_xpm", "Ro", 0x800080},
    {"PROTECTED", "protected_xpm", "R", 0x800080},
    {"ENTRY_DECL", "entry_decl_xpm", "ed", 0xb8860b},
    {"ENTRY_BODY", "entry_body_xpm", "e", 0xb8860b},
    {"LABEL", "label_xpm", "L", 0x505050},
    {"DECLARE", "declare_xpm", "d", 0x505050},
    {"STATE", "state_xpm", "S", 0x20b2aa},
    {"TRANSITION", "transition_xpm", "t", 0x20b2aa},
    {"CAPSULE", "capsule_xpm", "Ca", 0x20b2aa},
    {"CHOICE_POINT", "choice_point_xpm", "?", 0x20b2aa},
};

// The built-in image of that name, or one drawn here (letters on a tinted square) and cached under it.
QPixmap kindPixmap(int index) {
  const KindIcon& icon = kIcons[index];
  const QString name = QLatin1String(icon.image);
  if (!*icon.letters) return GETPIX(name);
  QPixmap pix;
  if (QPixmapCache::find(name, &pix)) return pix;
  pix = QPixmap(16, 16);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c(icon.colour);
  p.setPen(QPen(c, 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  QFont f = p.font();
  f.setPixelSize(9);
  f.setBold(true);
  p.setFont(f);
  p.setPen(c);
  p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(icon.letters));
  p.end();
  QPixmapCache::insert(name, pix);
  return pix;
}

// Draws each cell, then a one-pixel white frame around it.
class WhiteBorderDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(Qt::white);
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
  }
};

}  // namespace

// ---------------------------------------------------------------- items

QMetListViewItem::QMetListViewItem(QTreeWidget* list, QMetElement* element, const QString& text)
    : QTreeWidgetItem(list), m_element(element) {
  setText(0, text);
  setIcon(0, kindPixmap(elementIconIndex(element ? element->type() : QString())));
}

QMetListViewItem::QMetListViewItem(QTreeWidgetItem* parent, QMetElement* element, const QString& text)
    : QTreeWidgetItem(), m_element(element) {
  // New items go first: the items of one parent show in reverse order of adding.
  parent->insertChild(0, this);
  setText(0, text);
  setIcon(0, kindPixmap(elementIconIndex(element ? element->type() : QString())));
}

int QMetListViewItem::elementIconIndex(const QString& kind) {
  if (kind == QLatin1String("INTERFACE")) return 16;
  for (int i = 0; i < 32; ++i)
    if (kind == QLatin1String(kIcons[i].kind)) return i;
  return 0;
}

QString QMetListViewItem::iconName(int index) {
  return index >= 0 && index < 32 ? QLatin1String(kIcons[index].image) : QString();
}

// ---------------------------------------------------------------- lists

QMetListViewTree::QMetListViewTree(QWidget* parent, const char* name) : QDListView(parent, name) {
  setRootIsDecorated(true);
  setColumnCount(3);
  setHeaderLabels({QString(), QString(), QString()});
  header()->hide();
  // Only the name column is shown; the two others stay empty.
  setColumnHidden(1, true);
  setColumnHidden(2, true);
  setSortingEnabled(false);
  setItemDelegate(new WhiteBorderDelegate(this));
}

QMetListViewItem* QMetListViewTree::firstItem() const { return static_cast<QMetListViewItem*>(topLevelItem(0)); }

QMetListViewItem* QMetListViewTree::selectedItem() const {
  const QList<QTreeWidgetItem*> items = selectedItems();
  return items.isEmpty() ? nullptr : static_cast<QMetListViewItem*>(items.first());
}

void QMetListViewTree::buildList(QMetElement* root, int mode) {
  if (!root || root->root() != root) return;
  auto* top = new QMetListViewItem(this, root, QCoreApplication::translate("QMetListViewTree", "Root"));
  if (mode == 0 || mode == 1) top->setSelected(true);
  for (QMetElement* child : root->childElements()) addElementItem(top, child, mode);
  top->setExpanded(true);
}

void QMetListViewTree::addElementItem(QTreeWidgetItem* parent, QMetElement* element, int mode) {
  if (mode == 1 && element->type() != QLatin1String("CLASS")) {
    for (QMetElement* child : element->childElements()) addElementItem(parent, child, 1);
    return;
  }
  auto* item = new QMetListViewItem(parent, element, element->name());
  const int childMode = mode == 0 ? 0 : 2;
  for (QMetElement* child : element->childElements()) addElementItem(item, child, childMode);
  if (mode != 0)
    for (QMetElement* child : element->childElements2()) addElementItem(item, child, 2);
}

// ---------------------------------------------------------------- pane

QMetWidgetTree::QMetWidgetTree(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags) {
  if (name) setObjectName(QString::fromLatin1(name));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  m_combo = new QComboBox(this);
  m_stack = new QStackedWidget(this);
  m_fileList = new QMetListViewTree(m_stack, "file list");
  m_objectList = new QMetListViewTree(m_stack, "object list");
  connect(m_fileList, &QTreeWidget::itemSelectionChanged, this, &QMetWidgetTree::fileSelected);
  connect(m_objectList, &QTreeWidget::itemSelectionChanged, this, &QMetWidgetTree::objectSelected);
  m_stack->addWidget(m_fileList);
  m_stack->addWidget(m_objectList);
  box->addWidget(m_combo);
  box->addWidget(m_stack, 1);
}

namespace {

bool hasClasses(QMetElement* element) {
  for (QMetElement* child : element->childElements())
    if (child->type() == QLatin1String("CLASS") || hasClasses(child)) return true;
  return false;
}

}  // namespace

void QMetWidgetTree::setRoot(QMetElement* root) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("QMetWidgetTree", text); };
  m_combo->addItem(tr("File View"));
  if (root && hasClasses(root)) {
    m_objectView = true;
    m_combo->addItem(tr("Object View"));
  }
  if (!m_connected) {
    connect(m_combo, &QComboBox::activated, this, &QMetWidgetTree::viewTypeChanged);
    m_connected = true;
  }
  m_fileList->setRootElement(root);
  m_objectList->setRootElement(root);
  {
    // The first item is selected while the lists are built; its element is signalled once, below.
    const QSignalBlocker a(m_fileList), b(m_objectList);
    m_fileList->buildList(root, 0);
    m_objectList->buildList(root, 1);
  }
  m_stack->setCurrentWidget(m_fileList);
  if (QMetListViewItem* first = m_fileList->firstItem()) first->setSelected(true);
}

void QMetWidgetTree::clearTree() {
  const QSignalBlocker a(m_fileList), b(m_objectList);
  m_fileList->clear();
  m_objectList->clear();
  m_combo->clear();
  m_viewType = 0;
  m_objectView = false;
}

void QMetWidgetTree::setViewType(int index) { m_combo->setCurrentIndex(index); }

void QMetWidgetTree::selected(QMetListViewTree* list, bool file) {
  QMetListViewItem* first = list->firstItem();
  QMetListViewItem* current = list->selectedItem();
  const QSignalBlocker block(list);
  if (first && current != first) first->setSelected(false);
  current = list->selectedItem();
  if (!current && first) {
    first->setSelected(true);
    current = first;
  }
  if (!current) return;
  if (file) emit fileNodeChanged(current->element());
  else emit objectNodeChanged(current->element());
}

void QMetWidgetTree::fileSelected() { selected(m_fileList, true); }

void QMetWidgetTree::objectSelected() { selected(m_objectList, false); }

void QMetWidgetTree::viewTypeChanged(int type) {
  const int previous = m_viewType;
  m_viewType = type;
  if (type == 0) {
    if (previous != 0) m_stack->setCurrentWidget(m_fileList);
    fileSelected();
  } else if (type == 1) {
    if (previous != 1) m_stack->setCurrentWidget(m_objectList);
    objectSelected();
  }
}
