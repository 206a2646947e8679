// The editor's text view and its syntax highlighter.
#include "qdsteditorview.h"

#include "qdsteditor.h"
#include "qdsteditoraction.h"
#include "qdsteditordoc.h"
#include "qdsteditormanager.h"
#include "qdsteditorpref.h"

#include "toolkit/qdpixmap.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTextBlock>

namespace {

QDstEditorPref* prefs() { return QDstEditorManager::instance()->preferences(); }
bool detecting() { return prefs() && prefs()->autodetectChar(); }

bool isWordChar(QChar c) {
  if (c == QLatin1Char('_')) return true;
  if (!c.isPrint() || c.isSpace() || c.isPunct() || c.isMark()) return false;
  return c.category() != QChar::Symbol_Math;
}

}  // namespace

// ---------------------------------------------------------------- highlighter

QDstSyntaxHighlighter::QDstSyntaxHighlighter(QDstEditorView* view)
    : QSyntaxHighlighter(view->document()), m_view(view) {}

void QDstSyntaxHighlighter::highlightBlock(const QString& text) {
  QDstEditorDoc* doc = m_view->editorDocument();
  QDstSyntaxNet* net = doc ? doc->net() : nullptr;
  if (!net) return;
  const int paragraph = currentBlock().blockNumber();
  const bool check = detecting();
  std::vector<QDstColourSpan> spans;
  QList<int> found;
  int state = qdstColourParagraph(net, previousBlockState(), text, m_view, paragraph, check, spans, &found);
  QFont base = m_view->font();
  for (const QDstColourSpan& span : spans) {
    if (!span.attribute || span.length <= 0) continue;
    QTextCharFormat format;
    QFont font = base;
    font.setItalic(span.attribute->italic());
    font.setWeight(span.attribute->bold() ? QFont::Bold : QFont::Normal);
    font.setUnderline(span.attribute->underline());
    font.setStrikeOut(span.attribute->strikeout());
    format.setFont(font);
    format.setForeground(span.attribute->dftcolor);
    setFormat(span.start, span.length, format);
  }
  setCurrentBlockState(state);
  if (!check) {
    mismatches.clear();
    return;
  }
  if (found.isEmpty()) mismatches.remove(paragraph);
  else mismatches.insert(paragraph, found);
  if (lastEdit.isEmpty() || !net->rules) return;
  QString edit = lastEdit;
  lastEdit.clear();
  bool relevant = false;
  for (QDstSyntaxDetect* rule : *net->rules) {
    if (!rule->entries) continue;
    for (QDstSyntaxDetectEntry* e : *rule->entries) {
      QList<const QDstSyntaxCount*> counts{&e->count};
      for (const QDstSyntaxCount& o : e->optionalCounts) counts.append(&o);
      bool hit = edit == e->detectChar;
      for (const QDstSyntaxCount* c : counts)
        hit = hit || (c->incrementChar && edit.contains(QLatin1Char(c->incrementChar))) ||
              (c->decrementChar && edit.contains(QLatin1Char(c->decrementChar)));
      relevant = relevant || hit;
    }
  }
  if (!relevant) return;
  auto later = mismatches.upperBound(paragraph);
  if (mismatches.contains(paragraph) && later != mismatches.end()) {
    QTextBlock block = document()->findBlockByNumber(later.key());
    QMetaObject::invokeMethod(this, [this, block] { rehighlightBlock(block); }, Qt::QueuedConnection);
  } else {
    QMetaObject::invokeMethod(this, [this] { rehighlight(); }, Qt::QueuedConnection);
  }
}

// ---------------------------------------------------------------- view

QDstEditorView::QDstEditorView(QDstEditorDoc* document, QWidget* parent)
    : QPlainTextEdit(parent), m_document(document) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  m_highlighter = new QDstSyntaxHighlighter(this);
  QDstEditorPref* p = prefs();
  QColor error = p ? p->errorColor() : QColor(Qt::red);
  QColor information = p ? p->informationColor() : QColor(Qt::yellow);
  m_colors = {{Error, error}, {Information, information}, {Information2, information}, {Mismatch, error}};
  if (p) setFont(QFont(p->fontFamily(), p->fontSize()));
  setTabStopWidth(p ? p->tabSize() : 4);
  QDstEditorManager* manager = QDstEditorManager::instance();
  connect(this, &QPlainTextEdit::undoAvailable, manager, &QDstEditorManager::setUndo);
  connect(this, &QPlainTextEdit::redoAvailable, manager, &QDstEditorManager::setRedo);
  connect(this, &QPlainTextEdit::copyAvailable, manager, &QDstEditorManager::setCopy);
  connect(this, &QPlainTextEdit::copyAvailable, this, &QDstEditorView::copyChanged);
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &QDstEditorView::cursorPosChanged);
}

int QDstEditorView::paragraphCount() const { return document()->blockCount(); }

QString QDstEditorView::paragraphText(int paragraph) const {
  return document()->findBlockByNumber(paragraph).text();
}

int QDstEditorView::paragraphEndState(int paragraph) const {
  return document()->findBlockByNumber(paragraph).userState();
}

bool QDstEditorView::isBalanced(int line, const QString& text, int position, QDstSyntaxDetectEntry* entry) const {
  return qdstIsBalanced(this, m_document->net(), line, text, position, entry);
}

void QDstEditorView::markLine(int paragraph) {
  QTextBlock block = document()->findBlockByNumber(paragraph);
  if (!block.isValid()) return;
  QTextCursor c(block);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  m_extents[Information] = c;
  applySelections();
  QTextCursor keep = textCursor();
  setTextCursor(QTextCursor(block));
  ensureCursorVisible();
  setTextCursor(keep);
}

QTextCursor QDstEditorView::selectionExtent(int number) const { return m_extents.value(number); }

void QDstEditorView::applySelections() {
  QList<QTextEdit::ExtraSelection> list;
  for (auto it = m_extents.cbegin(); it != m_extents.cend(); ++it) {
    if (it.value().isNull() || !it.value().hasSelection()) continue;
    QTextEdit::ExtraSelection s;
    s.cursor = it.value();
    s.format.setBackground(m_colors.value(it.key(), Qt::red));
    if (it.key() == Information) s.format.setProperty(QTextFormat::FullWidthSelection, false);
    list.append(s);
  }
  setExtraSelections(list);
}

void QDstEditorView::showMismatches() {
  int count = 0;
  for (auto it = m_extents.begin(); it != m_extents.end(); ++it)
    if (it.key() >= Mismatch) it.value() = QTextCursor();
  QColor error = prefs() ? prefs()->errorColor() : QColor(Qt::red);
  const auto& map = m_highlighter->mismatches;
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    QTextBlock block = document()->findBlockByNumber(it.key());
    if (!block.isValid()) continue;
    for (int position : it.value()) {
      int number = Mismatch + count++;
      if (number > Mismatch) m_colors[number] = error;
      QTextCursor c(block);
      c.setPosition(block.position() + position);
      c.setPosition(block.position() + position + 1, QTextCursor::KeepAnchor);
      m_extents[number] = c;
    }
  }
  applySelections();
  viewport()->repaint();
}

void QDstEditorView::renumberMismatches() {
  // Paragraphs of the text document stay numbered consecutively, so entries
  // keep their numbers; the first paragraph's entry is dropped, and so are
  // entries of paragraphs that no longer exist.
  QMap<int, QList<int>> renumbered;
  const int count = document()->blockCount();
  const auto& map = m_highlighter->mismatches;
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    if (it.key() > 0 && it.key() < count) renumbered.insert(it.key(), it.value());
  m_highlighter->mismatches = renumbered;
}

void QDstEditorView::documentChanged() {
  if (m_document) m_document->textChanged();
}

void QDstEditorView::updateStatusBar() {
  if (!m_document) return;
  QTextCursor c = textCursor();
  QDstEditorManager::instance()->updateStatusBar(c.blockNumber() + 1, c.positionInBlock() + 1,
                                                 m_document->isModified(), m_document->permissions());
  QFileInfo info(m_document->filePath());
  QString caption = info.exists() ? QDir::toNativeSeparators(info.absoluteFilePath()) : m_document->fileName();
  if (m_document->isModified()) caption += QLatin1String(" *");
  if (QWidget* w = window()) w->setWindowTitle(caption);
}

void QDstEditorView::updateToolBar() {
  QDstSyntaxNet* net = m_document ? m_document->net() : nullptr;
  QDstEditorManager::instance()->buildEditorToolBar(net ? net->actions : nullptr);
  if (net && net->actions) {
    for (QDstEditorAction* a : *net->actions) {
      connect(this, &QDstEditorView::copyChanged, a, &QDstEditorAction::viewCopyChanged, Qt::UniqueConnection);
      connect(this, &QDstEditorView::cursorMoved, a, &QDstEditorAction::viewCursorMoved, Qt::UniqueConnection);
    }
  }
}

void QDstEditorView::updateMenu() { QDstEditorManager::instance()->buildEditorMenu(this); }

void QDstEditorView::rehighlight() {
  if (m_document) m_document->holdChanges(true);
  m_highlighter->rehighlight();
  if (m_document) m_document->holdChanges(false);
  viewport()->update();
}

void QDstEditorView::setTabStopWidth(int characters) {
  setTabStopDistance(characters * QFontMetricsF(font()).horizontalAdvance(QLatin1Char('x')));
}

void QDstEditorView::setSelectionColor(int number, const QColor& color) {
  m_colors[number] = color;
  applySelections();
}

void QDstEditorView::markWord(int index, int paragraph) {
  QString text = paragraphText(paragraph);
  QTextBlock block = document()->findBlockByNumber(paragraph);
  if (!block.isValid()) return;
  int start = index - 1;
  while (start >= 0 && start < text.length() && isWordChar(text[start])) --start;
  ++start;
  int end = start;
  while (end < text.length() && isWordChar(text[end])) ++end;
  QTextCursor c(block);
  c.setPosition(block.position() + start);
  c.setPosition(block.position() + end, QTextCursor::KeepAnchor);
  setTextCursor(c);
}

void QDstEditorView::undo() {
  QPlainTextEdit::undo();
  renumberMismatches();
}

void QDstEditorView::redo() {
  QPlainTextEdit::redo();
  renumberMismatches();
}

void QDstEditorView::cut() {
  QPlainTextEdit::cut();
  renumberMismatches();
}

void QDstEditorView::del() {
  textCursor().removeSelectedText();
  renumberMismatches();
}

void QDstEditorView::cursorPosChanged() {
  updateStatusBar();
  emit cursorMoved(textCursor().blockNumber(), textCursor().positionInBlock());
}

void QDstEditorView::keyPressEvent(QKeyEvent* event) {
  const bool check = detecting();
  QTextCursor c = textCursor();
  if (check) {
    if (event->key() == Qt::Key_Backspace) {
      if (c.hasSelection()) m_highlighter->lastEdit = c.selectedText();
      else if (c.positionInBlock() > 0) m_highlighter->lastEdit = c.block().text().mid(c.positionInBlock() - 1, 1);
    } else if (event->key() == Qt::Key_Delete) {
      if (c.hasSelection()) m_highlighter->lastEdit = c.selectedText();
      else if (!c.atBlockEnd()) m_highlighter->lastEdit = c.block().text().mid(c.positionInBlock(), 1);
    } else {
      m_highlighter->lastEdit = event->text();
    }
  }
  QPlainTextEdit::keyPressEvent(event);
  if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) renumberMismatches();
  if (check) showMismatches();
}

void QDstEditorView::mousePressEvent(QMouseEvent* event) {
  QPlainTextEdit::mousePressEvent(event);
  if (detecting()) showMismatches();
}

void QDstEditorView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  QTextCursor at = cursorForPosition(event->position().toPoint());
  markWord(at.positionInBlock(), at.blockNumber());
}

void QDstEditorView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  const QList<QAction*> entries = menu->actions();
  const char* images[] = {"cut_xpm", "copy_xpm", "paste_xpm"};
  for (int i = 0; i < 3 && 3 + i < entries.size(); ++i) entries[3 + i]->setIcon(GETPIX(QString::fromLatin1(images[i])));
  QDstSyntaxNet* net = m_document ? m_document->net() : nullptr;
  if (net && net->actions && !net->actions->isEmpty()) {
    menu->addSeparator();
    for (QDstEditorAction* a : *net->actions) {
      if (!(a->addin() & 4)) continue;
      for (QAction* member : a->actions()) menu->addAction(member);
    }
  }
  menu->exec(event->globalPos());
  delete menu;
}
