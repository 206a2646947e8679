// The tested-component selector and the setting of the components left out.
#include "windows/qdsttagselector.h"

#include "project/nodes/qdstnodesource.h"
#include "project/qdstconfiguration.h"
#include "project/qdstproject.h"
#include "project/qdstui.h"
#include "projectfiles/qdstatag.h"
#include "projectfiles/qdstfile.h"
#include "toolkit/qdpixmap.h"
#include "windows/qdsteditdialog.h"


#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Every entry below `item` (or every entry of `view` when `item` is null), pre-order.
template <typename F>
void forEach(QTreeWidget* view, F&& f) {
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
    f(item);
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
  };
  for (int i = 0; i < view->topLevelItemCount(); ++i) walk(view->topLevelItem(i));
}

void setTree(QTreeWidgetItem* item, bool on) {
  item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  for (int i = 0; i < item->childCount(); ++i) setTree(item->child(i), on);
}

QDStTestedTag* tagOf(QTreeWidgetItem* item) {
  auto* check = dynamic_cast<QDStCheckTestedTagItem*>(item);
  return check ? check->testedTag() : nullptr;
}

}  // namespace

QDStTestedTagItem::QDStTestedTagItem(QTreeWidget* view, QDStTestedTag* tag) : QTreeWidgetItem(view), m_tag(tag) {
  setText(0, tag->displayName());
  setIcon(0, GETPIX(tag->icon()));
}

QDStTestedTagItem::QDStTestedTagItem(QTreeWidgetItem* parent, QDStTestedTag* tag)
    : QTreeWidgetItem(parent), m_tag(tag) {
  setText(0, tag->displayName());
  setIcon(0, GETPIX(tag->icon()));
}

QDStCheckTestedTagItem::QDStCheckTestedTagItem(QTreeWidget* view, QDStTestedTag* tag, bool on)
    : QTreeWidgetItem(view), m_tag(tag) {
  init(on);
}

QDStCheckTestedTagItem::QDStCheckTestedTagItem(QTreeWidgetItem* parent, QDStTestedTag* tag, bool on)
    : QTreeWidgetItem(parent), m_tag(tag) {
  init(on);
}

void QDStCheckTestedTagItem::init(bool on) {
  setFlags(flags() | Qt::ItemIsUserCheckable);
  setText(0, m_tag->displayName());
  setIcon(0, GETPIX(m_tag->icon()));
  setOn(on);
}

void QDStCheckTestedTagItem::setOpen(bool open) {
  setChildIndicatorPolicy(m_tag->child() ? ShowIndicator : DontShowIndicator);
  setExpanded(open);
}

void QDStCheckTestedTagItem::buildChilds(bool on) {
  for (QDStData* d = m_tag->child(); d; d = d->next()) {
    auto* tag = qobject_cast<QDStTestedTag*>(d);
    if (!tag || !tag->isInstrumentable()) continue;
    auto* item = new QDStCheckTestedTagItem(this, tag, on);
    if (tag->child()) item->setChildIndicatorPolicy(ShowIndicator);
    item->buildChilds(on);
  }
}

QDStTagSelector::QDStTagSelector(QWidget* parent, const char* name) : QWidget(parent) {
  setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->setSpacing(5);
  row->addStretch();
  m_selectFile = toolButton(tr("Select File", "Tool Button Text Label"), "select_file_xpm");
  m_unselectFile = toolButton(tr("Clear File Selection", "Tool Button Text Label"), "unselect_file_xpm");
  m_selectAll = toolButton(tr("Select All", "Tool Button Text Label"), "selectall_xpm");
  m_selectNone = toolButton(tr("Clear Selection", "Tool Button Text Label"), "unselectall_xpm");
  for (QToolButton* b : {m_selectFile, m_unselectFile, m_selectAll, m_selectNone}) row->addWidget(b);
  m_selectFile->setEnabled(false);
  m_unselectFile->setEnabled(false);
  layout->addLayout(row);
  layout->addSpacing(2);
  m_list = new QTreeWidget(this);
  m_list->setObjectName(QStringLiteral("list view"));
  m_list->setHeaderLabels({tr("Classes & Functions", "List View Item Text"), tr("Filename", "List View Item Text")});
  m_list->setSortingEnabled(true);
  m_list->sortByColumn(1, Qt::AscendingOrder);
  m_list->header()->setSortIndicatorShown(true);
  m_list->header()->setSectionResizeMode(QHeaderView::Stretch);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->setAllColumnsShowFocus(true);
  m_list->setRootIsDecorated(true);
  m_list->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(m_list);
  connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QTreeWidgetItem* item = m_list->itemAt(pos);
    openContextMenu(item, m_list->viewport()->mapToGlobal(pos), item ? m_list->columnAt(pos.x()) : -1);
  });
  connect(m_list, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { updateButtonState(current); });
  connect(m_selectFile, &QToolButton::clicked, this, &QDStTagSelector::selectFile);
  connect(m_unselectFile, &QToolButton::clicked, this, &QDStTagSelector::unselectFile);
  connect(m_selectAll, &QToolButton::clicked, this, &QDStTagSelector::selectAll);
  connect(m_selectNone, &QToolButton::clicked, this, &QDStTagSelector::selectNone);
}

QDStTagSelector::QDStTagSelector(const QList<QDStTestedTag*>& tags, bool on, QWidget* parent, const char* name)
    : QDStTagSelector(parent, name) {
  setList(tags, on);
}

QToolButton* QDStTagSelector::toolButton(const QString& text, const char* icon) {
  auto* b = new QToolButton(this);
  b->setText(text);
  b->setToolTip(text);
  b->setIcon(GETPIX(QString::fromLatin1(icon)));
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return b;
}

void QDStTagSelector::append(QDStTestedTag* tag, bool on) {
  bool shown = false;
  forEach(m_list, [&](QTreeWidgetItem* item) { shown = shown || tagOf(item) == tag; });
  if (shown) return;
  auto* item = new QDStCheckTestedTagItem(m_list, tag, on);
  item->setText(1, tag->fileKey());
  item->buildChilds(true);
  updateButtonState(m_list->currentItem());
}

void QDStTagSelector::setList(const QList<QDStTestedTag*>& tags, bool on) {
  for (QDStTestedTag* tag : tags) append(tag, on);
}

void QDStTagSelector::clear() {
  m_list->clear();
  updateButtonState(nullptr);
}

void QDStTagSelector::setOnItems(bool on) {
  forEach(m_list, [on](QTreeWidgetItem* item) { item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); });
}

void QDStTagSelector::setOnItems(const QList<QDStTestedTag*>& tags, bool on) {
  forEach(m_list, [&](QTreeWidgetItem* item) {
    if (QDStTestedTag* tag = tagOf(item); tag && tags.contains(tag))
      item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  });
}

void QDStTagSelector::setOnItems(const QStringList& names, bool on) {
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
    QDStTestedTag* tag = tagOf(item);
    if (!tag) return;
    if (names.contains(tag->qualifiedName())) item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
  };
  for (int i = 0; i < m_list->topLevelItemCount(); ++i) walk(m_list->topLevelItem(i));
}

void QDStTagSelector::setOnFiles(const QStringList& paths, bool on) {
  for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = m_list->topLevelItem(i);
    if (QDStTestedTag* tag = tagOf(item); tag && paths.contains(tag->absolutePath()))
      item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
}

void QDStTagSelector::getItems(QList<QDStTestedTag*>& tags, bool on) const {
  const Qt::CheckState state = on ? Qt::Checked : Qt::Unchecked;
  forEach(m_list, [&](QTreeWidgetItem* item) {
    if (QDStTestedTag* tag = tagOf(item); tag && item->checkState(0) == state) tags.append(tag);
  });
}

void QDStTagSelector::getItems(QStringList& names, bool on) const {
  QList<QDStTestedTag*> tags;
  getItems(tags, on);
  for (QDStTestedTag* tag : tags)
    if (const QString name = tag->qualifiedName(); !names.contains(name)) names.append(name);
}

void QDStTagSelector::getFiles(QList<QDStFile*>& files, bool on) const {
  const Qt::CheckState state = on ? Qt::Checked : Qt::Unchecked;
  QList<QDStFile*> rejected;
  for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = m_list->topLevelItem(i);
    QDStTestedTag* tag = tagOf(item);
    if (!tag) continue;
    QDStFile* file = tag->file();
    if (item->checkState(0) == state) {
      if (!files.contains(file) && !rejected.contains(file)) files.append(file);
    } else {
      rejected.append(file);
      files.removeAll(file);
    }
  }
}

void QDStTagSelector::getFiles(QStringList& paths, bool on) const {
  QList<QDStFile*> files;
  getFiles(files, on);
  for (QDStFile* file : files)
    if (file) paths.append(file->absolutePath());
}

void QDStTagSelector::setOnFile(bool on) {
  QTreeWidgetItem* item = m_list->currentItem();
  while (item && item->text(1).isEmpty()) item = item->parent();
  if (!item) return;
  const QString key = item->text(1);
  for (int i = 0; i < m_list->topLevelItemCount(); ++i)
    if (m_list->topLevelItem(i)->text(1) == key) setTree(m_list->topLevelItem(i), on);
}

void QDStTagSelector::selectFile() { setOnFile(true); }
void QDStTagSelector::unselectFile() { setOnFile(false); }
void QDStTagSelector::selectAll() { setOnItems(true); }
void QDStTagSelector::selectNone() { setOnItems(false); }

void QDStTagSelector::openContextMenu(QTreeWidgetItem*, const QPoint& point, int) {
  if (m_list->topLevelItemCount() == 0) return;
  QMenu menu(this);
  menu.addAction(tr("Select File", "Menu Item Text"), this, &QDStTagSelector::selectFile);
  menu.addAction(tr("Clear File Selection", "Menu Item Text"), this, &QDStTagSelector::unselectFile);
  menu.addSeparator();
  menu.addAction(tr("Select All", "Menu Item Text"), this, &QDStTagSelector::selectAll);
  menu.addAction(tr("Clear Selection", "Menu Item Text"), this, &QDStTagSelector::selectNone);
  menu.exec(point);
}

void QDStTagSelector::updateButtonState(QTreeWidgetItem* item) {
  m_selectFile->setEnabled(item != nullptr);
  m_unselectFile->setEnabled(item != nullptr);
  const bool any = m_list->topLevelItemCount() > 0;
  m_selectAll->setEnabled(any);
  m_selectNone->setEnabled(any);
}

QDStData* QDPropertyTagSelector::node() const {
  auto* configuration = qobject_cast<QDStConfiguration*>(propertyStore());
  return configuration ? configuration->node() : nullptr;
}

QWidget* QDPropertyTagSelector::createEditor(QWidget* parent) { return new QDPropertyTagSelectorWidget(this, parent); }

QDPropertyTagSelectorWidget::QDPropertyTagSelectorWidget(QDProperty* property, QWidget* parent, const char* name)
    : QDPropertyWidget(property, parent, name) {
  m_text = new QLineEdit(this);
  row()->addWidget(m_text, 1);
  addEditButton();
  addResetButton();
  if (property) update(property->value());
  connect(m_text, &QLineEdit::textChanged, this, qOverload<const QString&>(&QDPropertyTagSelectorWidget::commit));
}

void QDPropertyTagSelectorWidget::update(const QVariant& value) {
  const QSignalBlocker block(m_text);
  m_text->setText(value.toStringList().join(u','));
}

void QDPropertyTagSelectorWidget::commit(const QString& text) {
  commit(text.split(u',', Qt::SkipEmptyParts));
}

void QDPropertyTagSelectorWidget::commit(const QStringList& names) {
  QDProperty* p = property();
  if (!p) return;
  commitValue(names);
  if (resetButton()) resetButton()->setEnabled(p->isOverriden());
}

QList<QDStTestedTag*> QDPropertyTagSelectorWidget::candidates(QDStData* node, bool* cancelled) {
  *cancelled = false;
  QList<QDStTestedTag*> found;
  if (!node) return found;
  QList<QDStData*> sources;
  const bool isSource = node->inherits("QDStNodeSource");
  if (isSource)
    sources.append(node);
  else
    sources = node->childrenOfClass("QDStNodeSource", true);
  QDStUserInterface* ui = QDStUserInterface::current();
  const QString label = QApplication::translate("QDPropertyTagSelectorWidget", "Retrieving Information...");
  const QString abort = QApplication::translate("QDPropertyTagSelectorWidget", "&Abort");
  auto keep = [&found](QDStFile* file, bool step, bool* stop) {
    for (QDStATag* t : file->children()) {
      auto* tag = qobject_cast<QDStTestedTag*>(t);
      if (!tag || !tag->isARootItem() || !tag->isInstrumentable()) continue;
      if (tag->inherits("QDStAFunctionTag") && (tag->qualifier() & QDStATag::QualDeclaration)) continue;
      if (tag->inherits("QDStAPackageTag") && (tag->qualifier() & QDStATag::QualBody)) continue;
      found.append(tag);
      if (step && !QDStUserInterface::current()->stepProgress(QString())) {
        *stop = true;
        return;
      }
    }
  };
  bool began = false;
  for (QDStData* d : sources) {
    auto* source = static_cast<QDStNodeSource*>(d);
    QDStFile* file = source->integratedSource() ? nullptr : source->file();
    if (ui && !began) {
      ui->beginProgress(label, abort, isSource && file ? file->children().size() + file->headerFiles().size() + 1
                                                        : sources.size() + 1);
      began = true;
    }
    bool stop = false;
    if (file) {
      keep(file, isSource && ui, &stop);
      auto* project = qobject_cast<QDStProject*>(file->project());
      for (const QString& header : file->headerFiles()) {
        if (stop) break;
        if (QDStFile* known = project ? project->file(header) : nullptr) keep(known, false, &stop);
        if (isSource && ui && !ui->stepProgress(QString())) stop = true;
      }
    }
    if (!stop && !isSource && ui && !ui->stepProgress(QString())) stop = true;
    if (stop) {
      ui->endProgress();
      *cancelled = true;
      return {};
    }
  }
  if (began) ui->endProgress();
  return found;
}

void QDPropertyTagSelectorWidget::edit() {
  auto* p = dynamic_cast<QDPropertyTagSelector*>(property());
  if (!p) return;
  QDStEditDialog dialog(this, p->name());
  dialog.resize(640, 480);
  m_selector = new QDStTagSelector(&dialog, qPrintable(p->name()));
  dialog.setEditor(m_selector);
  bool cancelled = false;
  const QList<QDStTestedTag*> tags = candidates(p->node(), &cancelled);
  if (cancelled) return;
  if (!tags.isEmpty()) m_selector->setList(tags, true);
  m_selector->setOnItems(p->classes(), false);
  if (dialog.exec() == QDialog::Accepted) {
    QStringList names;
    m_selector->getItems(names, false);
    commit(names);
    update(p->value());
  }
}
