// The path-list box, the multi-file selector and the path editors.
#include "toolkit/qdpathbox.h"

#include "toolkit/qdpixmap.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include <functional>

namespace {

constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kAddedRole = Qt::UserRole + 2;

bool isDirectoryMode(QDFileMode mode) {
  return mode == QDFileMode::Directory || mode == QDFileMode::DirectoryOnly;
}

// Runs the file dialog of a mode; an empty text when cancelled.
QString browse(QWidget* parent, QDFileMode mode, const QString& caption, const QString& directory,
               const QStringList& filters, bool saveForAnyFile) {
  const QString filter = filters.join(QStringLiteral(";;"));
  if (isDirectoryMode(mode)) {
    QString dir = QFileDialog::getExistingDirectory(parent, caption, directory);
    if (dir.endsWith(QDir::separator()) && dir.size() > 1) dir.chop(1);
    return dir;
  }
  if (mode == QDFileMode::AnyFile && saveForAnyFile) return QFileDialog::getSaveFileName(parent, caption, directory, filter);
  return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QToolButton* dotsButton(QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setText(QStringLiteral("..."));
  b->setFixedWidth(20);
  return b;
}

}  // namespace

// --- QDPathBox ---

QDPathBox::QDPathBox(int buttonsMode, int selectorMode, const QString& caption, QWidget* parent, const char* name,
                     QDFileMode mode)
    : QWidget(parent), m_buttonsMode(buttonsMode), m_selectorMode(selectorMode), m_mode(mode),
      m_directory(QDir::currentPath()) {
  if (name) setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  if (!caption.isEmpty()) row->addWidget(new QLabel(caption, this));
  auto tool = [&](QToolButton*& b, const QString& label, const char* pixmap, std::function<void()> action) {
    b = new QToolButton(this);
    b->setIcon(GETPIX(QString::fromLatin1(pixmap)));
    b->setToolTip(label);
    b->setText(label);
    connect(b, &QToolButton::clicked, this, action);
    row->addWidget(b);
  };
  if (buttonsMode != NoButton) {
    row->addStretch();
    if (buttonsMode & 1) {
      tool(m_addFile, tr("Add Files"), "new_xpm", [this] { add_file(); });
      tool(m_addDir, tr("Add Directories"), "icon2", [this] { add_dir(); });
    } else {
      m_caption = directoryMode() ? tr("Select a Directory") : tr("Select Files");
      tool(m_add, tr("Add"), directoryMode() ? "icon2_xpm" : "new_xpm", [this] { add(); });
    }
    if (selectorMode == Check) {
      tool(m_selectAll, tr("Select All"), "selectall_xpm", [this] { selectAll(); });
      tool(m_selectNone, tr("Clear Selection"), "unselectall_xpm", [this] { selectNone(); });
    }
    if (buttonsMode & 2) {
      tool(m_remove, tr("Remove"), "delete_xpm", [this] { remove(); });
      auto* del = new QAction(this);
      del->setShortcut(QKeySequence::Delete);
      connect(del, &QAction::triggered, this, &QDPathBox::remove);
      addAction(del);
    }
    if (buttonsMode & 4) {
      tool(m_up, tr("Move Up"), "uparrow", [this] { moveup(); });
      tool(m_down, tr("Move Down"), "downarrow", [this] { movedown(); });
    }
  }
  layout->addSpacing(2);
  m_view = new QTreeWidget(this);
  m_view->setColumnCount(1);
  m_view->setHeaderLabels({tr("Items")});
  m_view->header()->hide();
  m_view->setRootIsDecorated(false);
  m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_view->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(m_view);
  connect(m_view, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { updateCheck(item); });
  connect(m_view, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (m_view->topLevelItemCount() == 0 || directoryMode()) return;
    QMenu menu(this);
    QAction* names = menu.addAction(tr("Display Only File Name"), this, &QDPathBox::switchMode);
    names->setCheckable(true);
    names->setChecked(m_displayMode == FileName);
    if (m_selectorMode == Check) {
      menu.addSeparator();
      menu.addAction(tr("Select All"), this, &QDPathBox::selectAll);
      menu.addAction(tr("Clear Selection"), this, &QDPathBox::selectNone);
    }
    menu.exec(m_view->viewport()->mapToGlobal(at));
  });
  connect(m_view, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    // A confirmed rename stores the edited text as the entry's path.
    if (!m_editable || item->text(0) == item->data(0, kPathRole).toString()) return;
    if (m_displayMode == FullPath || item->text(0) != QFileInfo(item->data(0, kPathRole).toString()).fileName()) {
      QSignalBlocker block(m_view);
      item->setData(0, kPathRole, item->text(0));
      showEntry(item);
    }
  });
  updateButtons();
}

bool QDPathBox::directoryMode() const {
  return isDirectoryMode(m_mode);
}

void QDPathBox::showEntry(QTreeWidgetItem* item) const {
  const QString path = item->data(0, kPathRole).toString();
  item->setText(0, m_displayMode == FileName ? QFileInfo(path).fileName() : path);
}

void QDPathBox::setList(const QStringList& paths) {
  m_view->clear();
  additem(paths, false);
}

void QDPathBox::additem(const QStringList& paths, bool added) {
  const QStringList current = getList();
  QSignalBlocker block(m_view);
  for (const QString& path : paths) {
    if (current.contains(path)) continue;
    const QString native = QDir::toNativeSeparators(path);
    if (native != path && current.contains(native)) continue;
    if (m_selectorMode != Plain && m_selectorMode != Check && m_selectorMode != Radio) continue;
    auto* item = new QTreeWidgetItem(m_view);
    item->setData(0, kPathRole, native);
    item->setData(0, kAddedRole, added);
    if (m_selectorMode != Plain) {
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(0, Qt::Unchecked);
    }
    if (m_editable) item->setFlags(item->flags() | Qt::ItemIsEditable);
    showEntry(item);
  }
  updateButtons();
}

QStringList QDPathBox::getList() const {
  QStringList out;
  for (int i = 0; i < m_view->topLevelItemCount(); ++i) out << m_view->topLevelItem(i)->data(0, kPathRole).toString();
  return out;
}

QStringList QDPathBox::getAddedList() const {
  QStringList out;
  for (int i = 0; i < m_view->topLevelItemCount(); ++i)
    if (m_view->topLevelItem(i)->data(0, kAddedRole).toBool())
      out << m_view->topLevelItem(i)->data(0, kPathRole).toString();
  return out;
}

QStringList QDPathBox::getSelected() const {
  QStringList out;
  for (int i = 0; i < m_view->topLevelItemCount(); ++i)
    if (m_view->topLevelItem(i)->isSelected()) out << m_view->topLevelItem(i)->data(0, kPathRole).toString();
  return out;
}

QStringList QDPathBox::getchecked(bool on) const {
  QStringList out;
  for (int i = 0; i < m_view->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = m_view->topLevelItem(i);
    if ((item->flags() & Qt::ItemIsUserCheckable) && (item->checkState(0) == Qt::Checked) == on)
      out << item->data(0, kPathRole).toString();
  }
  return out;
}

void QDPathBox::setOn(const QStringList& paths, bool on) {
  for (int i = 0; i < m_view->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = m_view->topLevelItem(i);
    if ((item->flags() & Qt::ItemIsUserCheckable) && paths.contains(item->data(0, kPathRole).toString()))
      item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
}

QTreeWidgetItem* QDPathBox::last() const {
  const int n = m_view->topLevelItemCount();
  return n ? m_view->topLevelItem(n - 1) : nullptr;
}

void QDPathBox::setDisplayMode(int mode) {
  m_displayMode = mode;
  QSignalBlocker block(m_view);
  for (int i = 0; i < m_view->topLevelItemCount(); ++i) showEntry(m_view->topLevelItem(i));
}

void QDPathBox::switchMode() {
  if (directoryMode()) return;
  setDisplayMode(m_displayMode == FileName ? FullPath : FileName);
}

QStringList QDPathBox::add() {
  if (directoryMode())
    add_dir();
  else
    add_file();
  return QStringList();
}

void QDPathBox::add_file() {
  m_caption = tr("Select Files");
  const QStringList files =
      QFileDialog::getOpenFileNames(this, m_caption, m_directory, m_filters.join(QStringLiteral(";;")));
  if (files.isEmpty()) return;
  m_directory = QFileInfo(files.first()).absolutePath();
  additem(files, true);
  emit itemChanged(true);
  updateButtons();
}

void QDPathBox::add_dir() {
  m_caption = tr("Select a Directory");
  QString dir = QFileDialog::getExistingDirectory(this, m_caption, m_directory);
  if (dir.isEmpty()) return;
  m_directory = QFileInfo(dir).absoluteFilePath();
  if (dir.endsWith(QDir::separator()) && dir.size() > 1) dir.chop(1);
  additem({dir}, true);
  emit itemChanged(true);
  updateButtons();
}

void QDPathBox::remove() {
  int lastRow = -1;
  int removed = 0;
  for (int i = m_view->topLevelItemCount() - 1; i >= 0; --i) {
    if (!m_view->topLevelItem(i)->isSelected()) continue;
    if (lastRow < 0) lastRow = i;
    delete m_view->takeTopLevelItem(i);
    ++removed;
  }
  if (removed) {
    emit itemChanged(false);
    const int n = m_view->topLevelItemCount();
    // The entry below the last removed one, else the nearest one above.
    const int row = lastRow - removed + 1 < n ? lastRow - removed + 1 : n - 1;
    if (row >= 0) {
      m_view->setCurrentItem(m_view->topLevelItem(row));
      m_view->topLevelItem(row)->setSelected(true);
    }
  }
  updateButtons();
}

void QDPathBox::selectAll() {
  for (int i = 0; i < m_view->topLevelItemCount(); ++i)
    if (m_view->topLevelItem(i)->flags() & Qt::ItemIsUserCheckable) m_view->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void QDPathBox::selectNone() {
  for (int i = 0; i < m_view->topLevelItemCount(); ++i)
    if (m_view->topLevelItem(i)->flags() & Qt::ItemIsUserCheckable)
      m_view->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

void QDPathBox::moveup() {
  QTreeWidgetItem* current = m_view->currentItem();
  const int row = m_view->indexOfTopLevelItem(current);
  if (row <= 0) return;
  m_view->insertTopLevelItem(row, m_view->takeTopLevelItem(row - 1));
  m_view->setCurrentItem(current);
}

void QDPathBox::movedown() {
  QTreeWidgetItem* current = m_view->currentItem();
  const int row = m_view->indexOfTopLevelItem(current);
  if (row < 0 || row + 1 >= m_view->topLevelItemCount()) return;
  m_view->insertTopLevelItem(row + 1, m_view->takeTopLevelItem(row));
  m_view->setCurrentItem(current);
}

void QDPathBox::updateCheck(QTreeWidgetItem* item) {
  if (m_selectorMode != Radio) return;
  QSignalBlocker block(m_view);
  for (int i = 0; i < m_view->topLevelItemCount(); ++i) m_view->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
  if (item) item->setCheckState(0, Qt::Checked);
}

void QDPathBox::updateButtons() {
  const int n = m_view->topLevelItemCount();
  if (m_remove) m_remove->setEnabled(n > 0);
  if (m_selectAll) m_selectAll->setEnabled(n > 0);
  if (m_selectNone) m_selectNone->setEnabled(n > 0);
  if (m_up) m_up->setEnabled(n > 1);
  if (m_down) m_down->setEnabled(n > 1);
}

// --- QDMultiFileSelector ---

QDMultiFileSelector::QDMultiFileSelector(const QString& caption, const QString& directory, const QStringList& filters,
                                         QWidget* parent, const char* name, int selectorMode)
    : QDialog(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(true);
  setFixedWidth(500);
  resize(500, 320);
  if (parent && !parent->windowIcon().isNull()) setWindowIcon(parent->windowIcon());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  m_box = new QDPathBox(QDPathBox::Single, selectorMode, caption, this, "pathbox", QDFileMode::ExistingFiles);
  m_box->setFilters(filters);
  m_box->setDirectory(directory);
  layout->addWidget(m_box);
  layout->addSpacing(10);
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("text"));
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  layout->addWidget(line);
  layout->addSpacing(10);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  auto* open = new QPushButton(tr("&Open"), this);
  open->setDefault(true);
  auto* cancel = new QPushButton(tr("&Cancel"), this);
  row->addStretch();
  row->addWidget(open);
  row->addStretch();
  row->addWidget(cancel);
  row->addStretch();
  connect(open, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList QDMultiFileSelector::selectedFiles() const {
  return m_box->getList();
}

// --- QDPathItem ---

QDPathItem::QDPathItem(QDFileMode mode, QWidget* parent, const char* name)
    : QWidget(parent), m_mode(mode), m_directory(QDir::currentPath()) {
  if (name) setObjectName(QString::fromLatin1(name));
  m_caption = isDirectoryMode(mode) ? tr("Select a Directory") : tr("Select a File");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_line = new QLineEdit(this);
  // A path may not begin with white space.
  m_line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^(?!\\s).*$")), m_line));
  m_button = dotsButton(this);
  layout->addWidget(m_line);
  layout->addWidget(m_button);
  connect(m_button, &QToolButton::clicked, this, &QDPathItem::chooseDir);
  connect(m_line, &QLineEdit::textChanged, this, &QDPathItem::pathSelected);
}

QString QDPathItem::path() const {
  return m_line->text();
}

void QDPathItem::setPath(const QString& path) {
  m_line->setText(path);
}

void QDPathItem::chooseDir() {
  QString chosen = browse(this, m_mode, m_caption, m_directory, m_filters, true);
  if (chosen.isEmpty()) return;
  chosen = QDir::toNativeSeparators(chosen);
  setPath(chosen);
  emit pathSelected(chosen);
  emit pathValidated(chosen);
}

// --- QDPathItemComboBox ---

QDPathItemComboBox::QDPathItemComboBox(QDFileMode mode, QWidget* parent, const char* name)
    : QWidget(parent), m_mode(mode), m_directory(QDir::currentPath()) {
  if (name) setObjectName(QString::fromLatin1(name));
  m_caption = isDirectoryMode(mode) ? tr("Select a Directory") : tr("Select a File");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_combo = new QComboBox(this);
  m_combo->setEditable(true);
  m_button = dotsButton(this);
  layout->addWidget(m_combo, 1);
  layout->addWidget(m_button);
  connect(m_button, &QToolButton::clicked, this, &QDPathItemComboBox::chooseDir);
  connect(m_combo, &QComboBox::editTextChanged, this, &QDPathItemComboBox::pathSelected);
}

QString QDPathItemComboBox::path() const {
  return m_combo->currentText();
}

void QDPathItemComboBox::setPath(const QString& path) {
  m_combo->setEditText(path);
}

void QDPathItemComboBox::insertStringList(const QStringList& choices) {
  m_combo->addItems(choices);
}

void QDPathItemComboBox::chooseDir() {
  QString chosen = browse(this, m_mode, m_caption, m_directory, m_filters, false);
  if (chosen.isEmpty()) return;
  chosen = QDir::toNativeSeparators(chosen);
  m_combo->setEditText(chosen);
  emit pathSelected(chosen);
}

// --- QDMultiPathItem ---

QDMultiPathItem::QDMultiPathItem(QWidget* parent, const char* name) : QWidget(parent), m_directory(QDir::currentPath()) {
  if (name) setObjectName(QString::fromLatin1(name));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_line = new QLineEdit(this);
  m_button = dotsButton(this);
  layout->addWidget(m_line);
  layout->addWidget(m_button);
  connect(m_button, &QToolButton::clicked, this, &QDMultiPathItem::chooseDir);
  connect(m_line, &QLineEdit::textChanged, this, &QDMultiPathItem::pathSelected);
}

void QDMultiPathItem::setPaths(const QStringList& paths) {
  m_line->clear();
  m_line->setText(paths.join(u';'));
}

QStringList QDMultiPathItem::paths() const {
  QStringList out = m_line->text().split(u';');
  if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
  return out;
}

void QDMultiPathItem::chooseDir() {
  QDialog dialog(this);
  dialog.setWindowTitle(m_caption);
  dialog.setWindowIcon(m_icon);
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(5, 5, 5, 5);
  auto* box = new QDPathBox(m_buttonsMode, m_selectionMode, QString(), &dialog, nullptr, m_mode);
  box->setFilters(m_filters);
  box->setList(paths());
  layout->addWidget(box);
  auto* row = new QHBoxLayout;
  row->setSpacing(5);
  layout->addLayout(row);
  auto* ok = new QPushButton(tr("&Ok"), &dialog);
  auto* cancel = new QPushButton(tr("&Cancel"), &dialog);
  row->addWidget(ok);
  row->addWidget(cancel);
  connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return;
  const QStringList list = box->getList();
  m_line->setText(list.join(u';'));
  emit pathSelected(m_line->text());
  emit pathValidated(list);
}
