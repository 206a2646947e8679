// The editor's find, replace and go-to dialog.
#include "qdstfinddialog.h"

#include "qdsteditormanager.h"
#include "qdsteditorview.h"

#include "toolkit/qdoutput.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

#include <functional>

namespace {

QPointer<FindDialog> g_dialog;

QDstEditorManager* manager() { return QDstEditorManager::instance(); }

QTextBlock blockAt(QPlainTextEdit* view, int paragraph) { return view->document()->findBlockByNumber(paragraph); }

void select(QPlainTextEdit* view, int paragraph, int from, int to) {
  QTextBlock block = blockAt(view, paragraph);
  QTextCursor c(block);
  c.setPosition(block.position() + from);
  c.setPosition(block.position() + to, QTextCursor::KeepAnchor);
  view->setTextCursor(c);
}

FindPosition cursorPosition(QPlainTextEdit* view) {
  QTextCursor c = view->textCursor();
  return {c.blockNumber(), c.positionInBlock()};
}

void moveCursor(QPlainTextEdit* view, FindPosition at) {
  QTextBlock block = blockAt(view, at.paragraph);
  if (!block.isValid()) return;
  QTextCursor c(block);
  c.setPosition(block.position() + qBound(0, at.index, block.length() - 1));
  view->setTextCursor(c);
}

FindPosition endOfText(QPlainTextEdit* view) {
  QTextBlock last = view->document()->lastBlock();
  return {last.blockNumber(), int(last.text().length())};
}

QComboBox* historyBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setEditable(true);
  box->setDuplicatesEnabled(false);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->lineEdit()->setCursor(Qt::IBeamCursor);
  return box;
}

QStringList items(QComboBox* box) {
  QStringList list;
  for (int i = 0; i < box->count(); ++i) list.append(box->itemText(i));
  return list;
}

}  // namespace

FindDialog* FindDialog::current() { return g_dialog; }

FindDialog* FindDialog::dialog(QWidget* parent) {
  if (!g_dialog) g_dialog = new FindDialog(parent);
  return g_dialog;
}

FindDialog::FindDialog(QWidget* parent) : QDialog(parent, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("Editor-Find-Dialog"));
  setWindowTitle(tr("Editor Find and Replace", "Find Dialog Caption"));
  setWindowIcon(QApplication::windowIcon());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  m_tabs = new QTabWidget(this);
  m_tabs->setObjectName(QStringLiteral("TabWidget2"));
  layout->addWidget(m_tabs);
  m_tabs->addTab(buildSearchTab(false), tr("Fin&d", "Tab Bar Title"));
  m_tabs->addTab(buildSearchTab(true), tr("Re&place", "Tab Bar Title"));

  auto* go = new QWidget;
  go->setObjectName(QStringLiteral("goto"));
  auto* grid = new QGridLayout(go);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setSpacing(5);
  auto* lineLabel = new QLabel(tr("Line number:", "Label"), go);
  lineLabel->setObjectName(QStringLiteral("SearchLabel_2_2"));
  lineLabel->setMinimumWidth(100);
  m_line = historyBox(go, "ComboBox58");
  m_line->setEditText(QStringLiteral("0"));
  m_line->setValidator(new QIntValidator(m_line));
  auto* columnLabel = new QLabel(tr("Position in the line:", "Label"), go);
  columnLabel->setObjectName(QStringLiteral("SearchLabel_2_2_2"));
  columnLabel->setMinimumWidth(100);
  m_column = historyBox(go, "ComboBox58_2");
  m_column->setEditText(QStringLiteral("0"));
  m_column->setValidator(new QIntValidator(m_column));
  m_goButton = new QPushButton(tr("Go", "Push Button Text"), go);
  m_goButton->setObjectName(QStringLiteral("Go"));
  auto* close = new QPushButton(tr("Close", "Push Button Text"), go);
  close->setObjectName(QStringLiteral("Close_3"));
  grid->addWidget(lineLabel, 0, 0);
  grid->addWidget(m_line, 0, 1);
  grid->addWidget(columnLabel, 1, 0);
  grid->addWidget(m_column, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_goButton);
  buttons->addWidget(close);
  grid->addLayout(buttons, 2, 0, 1, 2);
  grid->setRowStretch(3, 1);
  connect(m_goButton, &QPushButton::clicked, this, &FindDialog::slot_goTo);
  connect(close, &QPushButton::clicked, this, &FindDialog::accept);
  m_tabs->addTab(go, tr("&Go To", "Tab Bar Title"));
  reloadHistory();
}

QWidget* FindDialog::buildSearchTab(bool replaceTab) {
  auto* page = new QWidget;
  page->setObjectName(QLatin1String(replaceTab ? "replace" : "find"));
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setSpacing(5);
  auto suffix = [&](const char* name) { return QString::fromLatin1(name) + (replaceTab ? QStringLiteral("_2") : QString()); };
  auto* findLabel = new QLabel(tr("Find:", "Label"), page);
  findLabel->setObjectName(QLatin1String(replaceTab ? "frWhatLabel" : "fWhatLabel"));
  findLabel->setFixedSize(80, 21);
  QComboBox* find = historyBox(page, replaceTab ? "ComboBox1_2" : "ComboBox1");
  grid->addWidget(findLabel, 0, 0);
  grid->addWidget(find, 0, 1);
  int row = 1;
  if (replaceTab) {
    auto* byLabel = new QLabel(tr("Replace by:", "Label"), page);
    byLabel->setObjectName(QStringLiteral("RbyLabel"));
    byLabel->setFixedSize(80, 21);
    m_replaceBy = historyBox(page, "ComboBox1_3");
    grid->addWidget(byLabel, row, 0);
    grid->addWidget(m_replaceBy, row++, 1);
  }
  auto* group = new QGroupBox(replaceTab ? tr("Search and Replace Options", "Group Box Title")
                                         : tr("Search Options", "Group Box Title"), page);
  group->setObjectName(suffix("GroupBox1"));
  auto* options = new QGridLayout(group);
  auto* rangeLabel = new QLabel(tr("Search:", "Label"), group);
  rangeLabel->setObjectName(suffix("SearchLabel"));
  rangeLabel->setMinimumWidth(80);
  auto* range = new QComboBox(group);
  range->setObjectName(suffix("ComboBox3"));
  range->setMinimumWidth(100);
  range->addItems({tr("Whole file", "Combo Box Item Text"), tr("Selection", "Combo Box Item Text"),
                   tr("Forward", "Combo Box Item Text"), tr("Backward", "Combo Box Item Text")});
  options->addWidget(rangeLabel, 0, 0);
  options->addWidget(range, 0, 1);
  auto* boxes = new QWidget(group);
  boxes->setObjectName(suffix("ButtonGroup1"));
  auto* boxGrid = new QGridLayout(boxes);
  auto check = [&](const char* name, const QString& text, int r, int c, bool enabled) {
    auto* box = new QCheckBox(text, boxes);
    box->setObjectName(suffix(name));
    box->setEnabled(enabled);
    boxGrid->addWidget(box, r, c);
    return box;
  };
  QCheckBox* matchCase = check("MatchCase", tr("Match case", "Check Box Text"), 0, 0, true);
  QCheckBox* regExp = check("Findallwf", tr("Use regular expression", "Check Box Text"), 0, 1, true);
  QCheckBox* word = check("FindWO", tr("Match whole word only", "Check Box Text"), 1, 0, false);
  QCheckBox* wildcard = check("Wildcards", tr("Use wildcard", "Check Box Text"), 1, 1, false);
  connect(regExp, &QCheckBox::toggled, word, &QWidget::setEnabled);
  connect(regExp, &QCheckBox::toggled, wildcard, &QWidget::setEnabled);
  options->addWidget(boxes, 1, 0, 1, 2);
  grid->addWidget(group, row++, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto button = [&](const char* name, const QString& text) {
    auto* b = new QPushButton(text, page);
    b->setObjectName(QLatin1String(name));
    buttons->addWidget(b);
    return b;
  };
  if (replaceTab) {
    m_findR = find;
    m_rangeR = range;
    m_caseR = matchCase, m_regExpR = regExp, m_wordR = word, m_wildcardR = wildcard;
    m_findRButton = button("Find_2", tr("Find", "Push Button Text"));
    connect(m_findRButton, &QPushButton::clicked, this, &FindDialog::slot_findr);
    connect(button("Replace", tr("Replace", "Push Button Text")), &QPushButton::clicked, this, &FindDialog::slot_replace);
    connect(button("ReplaceAll", tr("Replace All", "Push Button Text")), &QPushButton::clicked, this,
            &FindDialog::slot_replaceAll);
    connect(button("Close_2", tr("Close", "Push Button Text")), &QPushButton::clicked, this, &FindDialog::accept);
  } else {
    m_find = find;
    m_range = range;
    m_case = matchCase, m_regExp = regExp, m_word = word, m_wildcard = wildcard;
    m_findButton = button("Find", tr("Find", "Push Button Text"));
    connect(m_findButton, &QPushButton::clicked, this, &FindDialog::slot_find);
    connect(button("Close", tr("Close", "Push Button Text")), &QPushButton::clicked, this, &FindDialog::accept);
  }
  grid->addLayout(buttons, row++, 0, 1, 2);
  grid->setRowStretch(row, 1);
  return page;
}

void FindDialog::reloadHistory() {
  const QStringList history = QDViewerFindDialog::getFindList();
  for (QComboBox* box : {m_find, m_findR}) {
    QString text = box->currentText();
    box->clear();
    box->addItems(history);
    box->setEditText(text);
  }
}

void FindDialog::showFind(const QString& text, QWidget* parent) {
  bool existed = g_dialog;
  FindDialog* d = dialog(parent);
  if (existed) d->reloadHistory();
  d->m_tabs->setCurrentIndex(0);
  d->m_find->setEditText(text);
  d->m_find->setFocus();
  d->m_findButton->setDefault(true);
  d->m_findButton->setAutoDefault(false);
  d->m_findR->setEditText(QString());
  d->m_replaceBy->setEditText(QString());
  d->m_state.clearRuns();
  d->show();
}

void FindDialog::showReplace(const QString& text, QWidget* parent) {
  FindDialog* d = dialog(parent);
  d->m_tabs->setCurrentIndex(1);
  d->m_find->setEditText(QString());
  d->m_findR->setEditText(text);
  d->m_findR->setFocus();
  d->m_findRButton->setDefault(true);
  d->m_replaceBy->setEditText(QString());
  d->m_state.clearRuns();
  d->show();
}

void FindDialog::showGoTo(QWidget* parent) {
  FindDialog* d = dialog(parent);
  d->m_tabs->setCurrentIndex(2);
  d->m_line->setFocus();
  d->m_goButton->setDefault(true);
  d->m_find->setEditText(QString());
  d->m_findR->setEditText(QString());
  d->m_replaceBy->setEditText(QString());
  d->m_state.clearRuns();
  d->show();
}

void FindDialog::findNext(const QString& text) {
  FindDialog* d = dialog(nullptr);
  if (d->m_find->currentText() != text) {
    d->m_find->setEditText(text);
    d->m_state.wholeFileRun = false;
  } else {
    d->m_state.wholeFileRun = true;
  }
  d->slot_find();
}

int FindDialog::search(bool replaceTab, bool& backward) {
  QComboBox* findBox = replaceTab ? m_findR : m_find;
  const bool matchCase = (replaceTab ? m_caseR : m_case)->isChecked();
  const bool word = (replaceTab ? m_wordR : m_word)->isChecked();
  const bool wildcard = (replaceTab ? m_wildcardR : m_wildcard)->isChecked();
  const bool regExp = (replaceTab ? m_regExpR : m_regExp)->isChecked();
  const int range = (replaceTab ? m_rangeR : m_range)->currentIndex();
  const QString text = findBox->currentText();
  QDViewerFindDialog::setFindList(items(findBox));
  QPlainTextEdit* view = manager()->activeView();
  if (!view) return -1;
  const QString title = manager()->applicationTitle();
  if (text.isEmpty()) {
    manager()->message(1, title,
                       replaceTab ? tr("Please enter some text.", "Message Box Warning Text")
                                  : tr("Please enter some text. ", "Message Box Warning Text"),
                       this);
    return -1;
  }
  if (m_state.view != view) {
    m_state.start = {0, 0};
    m_state.view = view;
  }
  backward = false;
  switch (range) {
    case 0:
      if (m_state.wholeFileRun) {
        m_state.start = cursorPosition(view);
      } else {
        m_state.clearRuns();
        m_state.wholeFileRun = true;
        m_state.start = {0, 0};
      }
      break;
    case 1:
      if (m_state.selectionRun) {
        m_state.start = cursorPosition(view);
      } else {
        QTextCursor c = view->textCursor();
        if (!c.hasSelection()) {
          manager()->message(1, title, tr("Please make a selection.", "Message Box Warning Text"), this);
          return -1;
        }
        QTextCursor s(view->document()), e(view->document());
        s.setPosition(c.selectionStart());
        e.setPosition(c.selectionEnd());
        m_state.start = {s.blockNumber(), s.positionInBlock()};
        m_state.end = {e.blockNumber(), e.positionInBlock()};
        m_state.hasEnd = true;
        m_state.clearRuns();
        m_state.selectionRun = true;
      }
      break;
    case 2:
      m_state.start = cursorPosition(view);
      m_state.clearRuns();
      m_state.forwardRun = true;
      break;
    default:
      m_state.hasEnd = false;
      m_state.start = cursorPosition(view);
      m_state.clearRuns();
      m_state.backwardRun = true;
      backward = true;
      break;
  }
  if (range == 1 && m_state.selectionRun && !m_state.hasEnd) {
    // Later searches of a selection run go on to the end of the text.
  }
  const FindPosition* end = m_state.hasEnd ? &m_state.end : nullptr;
  bool found;
  if (regExp) {
    QString pattern = word ? QStringLiteral("\\b") + text + QStringLiteral("\\b") : text;
    QRegExp expression(pattern, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive,
                       wildcard ? QRegExp::Wildcard : QRegExp::RegExp);
    found = findRegExp(view, expression, !backward, m_state.start, end);
  } else {
    found = findPlain(view, text, !backward, m_state.start, end, matchCase);
  }
  m_state.hasEnd = false;
  return found ? 1 : 0;
}

void FindDialog::restart(QPlainTextEdit* view, bool backward) {
  moveCursor(view, backward ? endOfText(view) : FindPosition{0, 0});
}

void FindDialog::slot_find() {
  bool backward = false;
  int result = search(false, backward);
  if (result < 0) return;
  const QString text = m_find->currentText();
  if (result == 1) {
    if (m_find->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) m_find->addItem(text);
    return;
  }
  m_state.clearRuns();
  QString question = backward ? tr("Text not found.\nRestart backward search?") : tr("Text not found.\nRestart forward search?");
  if (manager()->question(1, manager()->applicationTitle(), question, QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::No, this) == QMessageBox::Yes) {
    restart(manager()->activeView(), backward);
    slot_find();
  }
}

void FindDialog::slot_findr() {
  bool backward = false;
  int result = search(true, backward);
  if (result != 0) return;
  m_state.clearRuns();
  QString question = backward ? tr("Text not found.\nRestart from end?") : tr("Text not found.\nRestart from beginning?");
  if (manager()->question(1, manager()->applicationTitle(), question, QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::No, nullptr) == QMessageBox::Yes) {
    restart(manager()->activeView(), backward);
    slot_findr();
  }
}

void FindDialog::slot_replace() {
  QDstEditorView* view = manager()->activeView();
  if (!view) return;
  QDViewerFindDialog::setFindList(items(m_findR));
  FindPosition noted = cursorPosition(view);
  if (!replaceSelection(view, m_findR->currentText(), m_replaceBy->currentText(), m_caseR->isChecked())) return;
  view->documentChanged();
  moveCursor(view, noted);
  slot_findr();
}

void FindDialog::slot_replaceAll() {
  QDstEditorView* view = manager()->activeView();
  if (!view || m_findR->currentText().isEmpty()) {
    if (view) manager()->message(1, manager()->applicationTitle(), tr("Please enter some text."), this);
    return;
  }
  if (m_rangeR->currentIndex() == 1 && !m_state.selectionRun && !view->textCursor().hasSelection()) {
    manager()->message(1, manager()->applicationTitle(), tr("Please make a selection."), nullptr);
    return;
  }
  const QString replacement = m_replaceBy->currentText();
  int count = 0;
  bool backward = false;
  for (;;) {
    int result = search(true, backward);
    if (result < 0) return;
    if (result == 0) break;
    QTextCursor match = view->textCursor();
    int matchEnd = qMax(match.anchor(), match.position());
    if (replaceSelection(view, m_findR->currentText(), replacement, m_caseR->isChecked())) {
      ++count;
      view->documentChanged();
      if (!backward) {
        QTextCursor c = view->textCursor();
        c.setPosition(c.position() + int(replacement.length()));
        view->setTextCursor(c);
      }
    } else {
      QTextCursor c = view->textCursor();
      // An empty match does not advance: step past it.
      c.setPosition(backward ? qMin(match.anchor(), match.position())
                             : (matchEnd == qMin(match.anchor(), match.position()) ? matchEnd + 1 : matchEnd));
      view->setTextCursor(c);
    }
  }
  m_state.clearRuns();
  restart(view, backward);
  manager()->message(0, manager()->applicationTitle(), tr("%1 strings replaced.", "%1 is a number").arg(count), nullptr);
}

void FindDialog::slot_goTo() {
  QDstEditorView* view = manager()->activeView();
  if (!view) return;
  int line = m_line->currentText().toInt();
  int position = m_column->currentText().toInt();
  QTextBlock block = blockAt(view, line - 1);
  if (line <= 0 || !block.isValid()) return;
  moveCursor(view, {line - 1, position - 1});
  view->markLine(line - 1);
  view->viewport()->update();
}

void FindDialog::accept() {
  QDialog::accept();
  close();
}

void FindDialog::closeEvent(QCloseEvent* event) {
  QDialog::accept();
  event->accept();
}

namespace {

// Finds in one paragraph from an index: forward the first match at or after
// it, backward the last one starting at or before it; -1 when none.
using Matcher = std::function<int(const QString& text, int from, bool forward, int& length)>;

// Walks the paragraphs from `start` (forward) or from `end` or `start`
// less `back` characters (backward), bounded by `end`; a match is selected.
bool searchParagraphs(QPlainTextEdit* view, bool forward, FindPosition start, const FindPosition* end, int back,
                      const Matcher& match) {
  const int count = view->document()->blockCount();
  int length = 0;
  if (forward) {
    for (int p = start.paragraph; p < count; ++p) {
      if (end && p > end->paragraph) return false;
      int at = match(blockAt(view, p).text(), p == start.paragraph ? start.index : 0, true, length);
      if (at < 0) continue;
      if (end && p == end->paragraph && at + length > end->index) return false;
      select(view, p, at, at + length);
      return true;
    }
    return false;
  }
  FindPosition from = end ? *end : start;
  int p = from.paragraph;
  int index = from.index - back;
  if (index < 0) {
    if (--p < 0) return false;
    index = -1;
  }
  for (; p >= 0; --p, index = -1) {
    if (end && p < start.paragraph) return false;
    QString text = blockAt(view, p).text();
    int at = match(text, index < 0 ? int(text.length()) : index, false, length);
    if (at < 0) continue;
    if (end && p == start.paragraph && at < start.index) return false;
    select(view, p, at + length, at);
    return true;
  }
  return false;
}

}  // namespace

bool FindDialog::findPlain(QPlainTextEdit* view, const QString& text, bool forward, FindPosition start,
                           const FindPosition* end, bool caseSensitive) {
  const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  return searchParagraphs(view, forward, start, end, int(text.length()),
                          [&](const QString& para, int from, bool ahead, int& length) {
                            length = int(text.length());
                            return int(ahead ? para.indexOf(text, from, cs) : para.lastIndexOf(text, from, cs));
                          });
}

bool FindDialog::findRegExp(QPlainTextEdit* view, QRegExp expression, bool forward, FindPosition start,
                            const FindPosition* end) {
  return searchParagraphs(view, forward, start, end, 1, [&](const QString& para, int from, bool ahead, int& length) {
    int at = ahead ? expression.indexIn(para, from) : expression.lastIndexIn(para, from);
    length = expression.matchedLength();
    return at;
  });
}

bool FindDialog::replaceSelection(QPlainTextEdit* view, const QString& search, const QString& replacement,
                                  bool caseSensitive) {
  QTextCursor c = view->textCursor();
  if (!c.hasSelection()) return false;
  if (caseSensitive && c.selectedText() != search) return false;
  int start = c.selectionStart();
  c.insertText(replacement);
  c.setPosition(start);
  view->setTextCursor(c);
  return true;
}
