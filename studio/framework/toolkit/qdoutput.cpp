// The output console, the find dialog and the studio widget base.
#include "toolkit/qdoutput.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// The search state shared by every console of the process.
QPointer<QDViewerFindDialog> g_findDialog;
QRegExp g_lastSearch(QString(), Qt::CaseSensitive, QRegExp::RegExp);
int g_searchParagraph = 0;
int g_searchIndex = 0;

}  // namespace

QDStudioWidget::QDStudioWidget(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags) {
  if (name) setObjectName(QString::fromLatin1(name));
}

// --- QDViewerFindDialog ---

QDViewerFindDialog::QDViewerFindDialog(QWidget* parent, const char* name, bool modal) : QDialog(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(modal);
  setWindowTitle(tr("Find"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(5);
  auto* row = new QHBoxLayout;
  row->setSpacing(5);
  layout->addLayout(row);
  auto* label = new QLabel(tr("Find:"), this);
  label->setFixedSize(label->sizeHint());
  row->addWidget(label);
  m_find = new QComboBox(this);
  m_find->setObjectName(QStringLiteral("qvfd-cb-find-txt"));
  m_find->setEditable(true);
  m_find->setInsertPolicy(QComboBox::InsertAtTop);
  m_find->setDuplicatesEnabled(false);
  m_find->setMinimumWidth(2 * m_find->sizeHint().width());
  m_find->addItems(getFindList());
  m_find->setEditText(QString());
  row->addWidget(m_find, 1);
  auto* options = new QGroupBox(tr("Search Options"), this);
  auto* column = new QVBoxLayout(options);
  m_case = new QCheckBox(tr("&Case Sensitive"), options);
  m_regExp = new QCheckBox(tr("&Use Regular Expression"), options);
  m_word = new QCheckBox(tr("&Word Only"), options);
  m_backward = new QCheckBox(tr("&Search backward"), options);
  for (QCheckBox* b : {m_case, m_regExp, m_word, m_backward}) column->addWidget(b);
  m_word->hide();
  m_backward->hide();
  layout->addWidget(options);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(5);
  layout->addLayout(buttons);
  buttons->addStretch();
  m_next = new QPushButton(tr("Next"), this);
  auto* close = new QPushButton(tr("Close"), this);
  buttons->addWidget(m_next);
  buttons->addWidget(close);
  connect(m_next, &QPushButton::clicked, this, &QDViewerFindDialog::nextSearch);
  connect(close, &QPushButton::clicked, this, &QDViewerFindDialog::accept);
}

QRegExp QDViewerFindDialog::regExp() const {
  return QRegExp(m_find->currentText(), m_case->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive,
                 m_regExp->isChecked() ? QRegExp::RegExp : QRegExp::Wildcard);
}

void QDViewerFindDialog::setRegExp(const QRegExp& expression) {
  m_find->setEditText(expression.pattern());
  m_case->setChecked(expression.caseSensitivity() == Qt::CaseSensitive);
  m_regExp->setChecked(expression.patternSyntax() != QRegExp::Wildcard);
}

QRegularExpression QDViewerFindDialog::searchExpression(const QRegExp& expression) {
  QString pattern = expression.pattern();
  if (expression.patternSyntax() == QRegExp::Wildcard || expression.patternSyntax() == QRegExp::WildcardUnix)
    pattern = QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion);
  else if (expression.patternSyntax() == QRegExp::FixedString)
    pattern = QRegularExpression::escape(pattern);
  return QRegularExpression(pattern, expression.caseSensitivity() == Qt::CaseInsensitive
                                         ? QRegularExpression::CaseInsensitiveOption
                                         : QRegularExpression::NoPatternOption);
}

QStringList QDViewerFindDialog::getFindList() {
  QSettings settings;
  return settings.value(QStringLiteral("QDViewerFindDialog/stringtofind")).toStringList();
}

void QDViewerFindDialog::setFindList(const QStringList& list) {
  QSettings settings;
  settings.setValue(QStringLiteral("QDViewerFindDialog/stringtofind"), list);
}

void QDViewerFindDialog::nextSearch() {
  const QRegExp expression = regExp();
  const QString text = m_find->currentText();
  bool known = false;
  for (int i = 0; i < m_find->count(); ++i)
    if (m_find->itemText(i).startsWith(text, Qt::CaseInsensitive)) known = true;
  if (!known) {
    m_find->insertItem(0, text);
    m_find->setCurrentIndex(0);
  }
  emit search(expression);
  emit search(expression.pattern(), m_case->isChecked(), m_word->isChecked(), m_backward->isChecked());
}

void QDViewerFindDialog::accept() {
  QStringList list;
  for (int i = 0; i < m_find->count(); ++i) list << m_find->itemText(i);
  setFindList(list);
  QDialog::accept();
}

// --- QDStOutputWidget ---

QDStOutputWidget::QDStOutputWidget(QWidget* parent, const char* name, bool) : QTextEdit(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setReadOnly(true);
  setAcceptRichText(false);
  setLineWrapMode(QTextEdit::NoWrap);
  document()->setMaximumBlockCount(5000);
  connect(this, &QTextEdit::selectionChanged, this, &QDStOutputWidget::selectionMade);
  connect(this, &QTextEdit::textChanged, this, &QDStOutputWidget::textEnter);
}

QString QDStOutputWidget::noAction() const {
  return tr("(no action!!)");
}

int QDStOutputWidget::lineCount() const {
  return document()->isEmpty() ? 0 : document()->blockCount();
}

void QDStOutputWidget::error(const QString& text) {
  ++m_errorCount;
  append(text);
}

void QDStOutputWidget::append(const QString& text) {
  QString line = text;
  if (line.endsWith(u'\n')) line.chop(1);
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  if (!document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(line);
  moveCursor(QTextCursor::End);
  ensureCursorVisible();
}

void QDStOutputWidget::clear() {
  QTextEdit::clear();
}

void QDStOutputWidget::selectAll() {
  QTextEdit::selectAll();
}

void QDStOutputWidget::selectionMade() {
  setReadOnly(!textCursor().hasSelection());
}

void QDStOutputWidget::keyPressEvent(QKeyEvent* event) {
  const bool copy = (event->modifiers() & Qt::ControlModifier) &&
                    (event->key() == Qt::Key_C || event->key() == Qt::Key_Insert);
  if (copy) {
    QTextEdit::copy();
    return;
  }
  // The console never edits.
  event->ignore();
}

void QDStOutputWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const QTextCursor at = cursorForPosition(event->pos());
  mouseDoubleClick(at.blockNumber(), at.positionInBlock());
}

void QDStOutputWidget::mouseDoubleClick(int paragraph, int) {
  const QTextBlock block = document()->findBlockByNumber(paragraph);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  emit selectedLine(block.text());
}

void QDStOutputWidget::editSelection() {
  emit selectedLine(textCursor().selectedText());
}

void QDStOutputWidget::selectLine() {
  const QString selected = textCursor().selectedText();
  const QRegExp noActionText(noAction(), Qt::CaseSensitive, QRegExp::FixedString);
  if (noActionText.indexIn(selected, 0) == 0) return;
  emit selectedLine(selected);
}

void QDStOutputWidget::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction(tr("Edit selected file"), this, &QDStOutputWidget::editSelection);
  menu.addAction(tr("Copy"), this, &QTextEdit::copy);
  menu.addAction(tr("Select All"), this, &QDStOutputWidget::selectAll);
  menu.addSeparator();
  menu.addAction(tr("Find..."), this, qOverload<>(&QDStOutputWidget::find));
  menu.addSeparator();
  menu.addAction(tr("Clear window"), this, &QDStOutputWidget::clear);
  menu.exec(event->globalPos());
}

void QDStOutputWidget::dropEvent(QDropEvent* event) {
  event->ignore();
}

void QDStOutputWidget::find(const QString& key) {
  delete g_findDialog;
  g_findDialog = new QDViewerFindDialog(parentWidget(), "find dialog", false);
  g_findDialog->matchCase()->setEnabled(true);
  g_findDialog->useRegExp()->hide();
  g_findDialog->useWordOnly()->show();
  g_findDialog->searchBackward()->show();
  if (!key.isNull()) {
    g_lastSearch.setPattern(key);
    findDialogSearch(key, true, true, true);
    return;
  }
  g_searchParagraph = g_searchIndex = 0;
  connect(g_findDialog, qOverload<const QString&, bool, bool, bool>(&QDViewerFindDialog::search), this,
          &QDStOutputWidget::findDialogSearch);
  g_findDialog->setRegExp(g_lastSearch);
  g_findDialog->exec();
  if (g_findDialog) g_lastSearch = g_findDialog->regExp();
}

void QDStOutputWidget::findDialogSearch(const QString& text, bool caseSensitive, bool wordOnly, bool backward) {
  const QTextCursor cursor = textCursor();
  g_searchParagraph = qMax(0, cursor.blockNumber());
  g_searchIndex = qMax(0, cursor.positionInBlock());
  // Backward, the search starts before the text just found; never before
  // the start of the paragraph.
  if (backward && g_searchIndex - text.size() != 0) g_searchIndex = qMax(0, g_searchIndex - int(text.size()));
  QTextDocument::FindFlags flags;
  if (caseSensitive) flags |= QTextDocument::FindCaseSensitively;
  if (wordOnly) flags |= QTextDocument::FindWholeWords;
  if (backward) flags |= QTextDocument::FindBackward;
  const QTextBlock block = document()->findBlockByNumber(g_searchParagraph);
  QTextCursor start(document());
  start.setPosition(block.position() + qMin(g_searchIndex, block.length() - 1));
  const QTextCursor found = document()->find(text, start, flags);
  if (found.isNull()) return;
  g_searchParagraph = found.block().blockNumber();
  g_searchIndex = found.selectionStart() - found.block().position();
  setTextCursor(found);
}
