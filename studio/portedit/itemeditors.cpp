// The item editors of the port editor.
#include "itemeditors.h"

#include "porteditui.h"
#include "toolkit/qdpixmap.h"
#include "xdpfile.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QVBoxLayout* editorLayout(QWidget* w) {
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(5, 5, 5, 5);
  return layout;
}

const QStringList kFixedKeys{QStringLiteral("SRCEXT"),          QStringLiteral("OBJEXT"),
                             QStringLiteral("EXEEXT"),          QStringLiteral("DEFAULT_INCLUDE_PATHS"),
                             QStringLiteral("DEFAULT_DEFINES"), QStringLiteral("DEFAULT_CPPFLAGS"),
                             QStringLiteral("DEFAULT_CFLAGS"),  QStringLiteral("DEFAULT_LDFLAGS"),
                             QStringLiteral("DEFAULT_LIBRARY_PATHS"), QStringLiteral("DEFAULT_LIBS")};

}  // namespace

QFrame* tdpFramedBox(QVBoxLayout*& inner, int margin, int spacing) {
  auto* frame = new QFrame;
  frame->setFrameStyle(QFrame::Box | QFrame::Raised);
  frame->setLineWidth(1);
  frame->setMidLineWidth(2);
  inner = new QVBoxLayout(frame);
  inner->setContentsMargins(margin, margin, margin, margin);
  if (spacing >= 0) inner->setSpacing(spacing);
  return frame;
}

// --- documentation browser ---

QDTdpDocBrowser::QDTdpDocBrowser(QWidget* parent, const char* name) : QTextBrowser(parent) {
  setObjectName(QString::fromLatin1(name));
  setReadOnly(true);
  setFrameStyle(QFrame::Box | QFrame::Raised);
}

void QDTdpDocBrowser::showAnchor(const QString& anchor) {
  m_anchor = anchor;
  if (!anchor.isEmpty()) scrollToAnchor(anchor);
}

void QDTdpDocBrowser::findInDocStart(const QString& text) { m_search = text; }

void QDTdpDocBrowser::findInDoc(const QDFindExpr& expression) {
  if (expression.pattern.isEmpty()) return;
  QTextDocument::FindFlags flags;
  if (expression.caseSensitive) flags |= QTextDocument::FindCaseSensitively;
  QTextCursor from = textCursor();
  from.setPosition(qMin(from.selectionStart() + 1, document()->characterCount() - 1));
  QTextCursor hit = document()->find(expression.pattern, from, flags);
  if (hit.isNull()) {
    hit = document()->find(expression.pattern, 0, flags);
    emit statusMsg(tr("Search hit bottom, continuing at top"), 2000);
  }
  if (!hit.isNull()) setTextCursor(hit);
}

void QDTdpDocBrowser::findDialogSearch() {
  const QString selected = textCursor().selectedText();
  findInDoc({selected.isEmpty() ? m_search : selected, true, false});
}

void QDTdpDocBrowser::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu(event->pos());
  menu->addSeparator();
  menu->addAction(GETPIX(QStringLiteral("find_xpm")),
                  tr("Find next occurence") + QLatin1Char('\t') + QKeySequence(Qt::Key_F3).toString(), this,
                  &QDTdpDocBrowser::findDialogSearch);
  menu->exec(event->globalPos());
  delete menu;
}

// --- comment pane ---

void QDCommentPane::build(QVBoxLayout* layout, const QString& titleText, const QString& text, int maximumHeight) {
  title = new QLabel(titleText);
  edit = new QTextEdit;
  edit->setAcceptRichText(false);
  edit->setPlainText(text);
  if (maximumHeight > 0) edit->setMaximumHeight(maximumHeight);
  title->setBuddy(edit);
  layout->addWidget(title);
  layout->addSpacing(5);
  layout->addWidget(edit);
}

void QDCommentPane::show(const QString& titleText, const QString& text) {
  quiet = true;
  title->setText(titleText);
  edit->setPlainText(text);
  quiet = false;
}

// --- comment viewer ---

QDCommentViewer::QDCommentViewer(QDomElement element, QWidget* parent, QDTdpDocBrowser* browser)
    : QDTdpViewer(parent), m_element(element), m_browser(browser) {
  m_browser->showAnchor(m_element.attribute(QStringLiteral("Doc")));
  QString subject;
  if (m_element.hasAttribute(QStringLiteral("Label")))
    subject = QLatin1Char('"') + xdpLabel(m_element) + QLatin1Char('"');
  else if (m_element.tagName() != QLatin1String("TDP"))
    subject = QLatin1Char('"') + m_element.attribute(QStringLiteral("Name")) + QLatin1Char('"');
  else
    subject = tr("the root");
  auto* layout = editorLayout(this);
  layout->addSpacing(5);
  m_pane.build(layout,
               tr("Comment for %1 node ", "used to display title on comment window, %1 is the subject of the comment")
                   .arg(subject),
               childText(m_element, QStringLiteral("COMMENT"), 1), 0);
  connect(m_pane.edit, &QTextEdit::textChanged, this, &QDCommentViewer::saveComment);
}

QString QDCommentViewer::title() const { return m_pane.title->text(); }

void QDCommentViewer::saveComment() {
  if (m_pane.quiet) return;
  setChildText(m_pane.edit->toPlainText(), QStringLiteral("COMMENT"), m_element, 1);
  m_modified = true;
}

void QDCommentViewer::showDocumentation() { m_browser->showAnchor(m_element.attribute(QStringLiteral("Doc"))); }

// --- settings table ---

QDIsViewer::QDIsViewer(QDomElement element, QWidget* parent, QDTdpDocBrowser* browser)
    : QDTdpViewer(parent), m_element(element), m_current(element), m_browser(browser) {
  auto* layout = editorLayout(this);
  QVBoxLayout* inner;
  QFrame* box = tdpFramedBox(inner, 10);
  box->setMinimumHeight(200);
  delete inner;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(5);
  m_table = new QTreeWidget;
  m_table->setColumnCount(2);
  m_table->setHeaderLabels({tr("KEY", "head of the basic setting key names"),
                            tr("VALUE", "head of the basic setting key values")});
  m_table->setRootIsDecorated(false);
  m_table->setSortingEnabled(false);
  m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_table->header()->setStretchLastSection(true);
  m_table->setEditTriggers(QAbstractItemView::SelectedClicked);
  row->addWidget(m_table);
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(5);
  m_add = new QPushButton(tr("Add...", "button name to add a new basic setting key"));
  m_remove = new QPushButton(tr("Remove", "button name to remove a basic setting key"));
  m_up = new QPushButton(tr("Move Up", "button name to move a basic setting key"));
  m_down = new QPushButton(tr("Move Down", "button name to move a basic setting key"));
  for (QPushButton* b : {m_add, m_remove, m_up, m_down}) buttons->addWidget(b);
  buttons->addWidget(new QLabel, 1);
  row->addLayout(buttons);
  layout->addWidget(box);
  m_filling = true;
  const QDomElement container = m_element.firstChildElement();
  for (QDomElement e = container.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    if (e.tagName() != QLatin1String("COMMENT")) makeRow(e);
  m_filling = false;
  layout->addSpacing(10);
  m_pane.build(layout, tr("Comment for \"%1\" node:").arg(xdpLabel(m_element)),
               childText(m_element, QStringLiteral("COMMENT"), 2), 60);
  connect(m_pane.edit, &QTextEdit::textChanged, this, &QDIsViewer::saveComment);
  connect(m_table, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row) { updateItem(row); });
  connect(m_table, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { updateItem(row); });
  connect(m_table, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) { startEdit(row); });
  connect(m_table, &QTreeWidget::itemChanged, this, &QDIsViewer::cellChanged);
  connect(m_add, &QPushButton::clicked, this, &QDIsViewer::addRow);
  connect(m_remove, &QPushButton::clicked, this, &QDIsViewer::removeRow);
  connect(m_up, &QPushButton::clicked, this, &QDIsViewer::moveRowUp);
  connect(m_down, &QPushButton::clicked, this, &QDIsViewer::moveRowDown);
}

QTreeWidgetItem* QDIsViewer::makeRow(const QDomElement& element) {
  auto* row = new QTreeWidgetItem(m_table);
  const QString key = element.firstChildElement(QStringLiteral("KEY")).isNull()
                          ? element.tagName()
                          : childText(element, QStringLiteral("KEY"), 1);
  row->setText(0, key);
  row->setText(1, childText(element, QStringLiteral("VALUE"), 1));
  row->setFlags(row->flags() | Qt::ItemIsEditable);
  m_rows[row] = element;
  return row;
}

QString QDIsViewer::title() const { return m_pane.title->text(); }

void QDIsViewer::updateItem(QTreeWidgetItem* row) {
  if (!row) return;
  m_current = m_rows.value(row);
  m_browser->showAnchor(m_current.attribute(QStringLiteral("Doc")));
  m_currentFixed = kFixedKeys.contains(m_current.tagName());
  m_remove->setEnabled(!m_currentFixed && m_add->isEnabled());
  m_pane.show(tr("Comment for \"%1\" item:").arg(row->text(0)), childText(m_current, QStringLiteral("COMMENT"), 1));
}

void QDIsViewer::saveComment() {
  if (m_pane.quiet) return;
  const int depth = m_current.tagName() == m_element.tagName() ? 2 : 1;
  setChildText(m_pane.edit->toPlainText(), QStringLiteral("COMMENT"), m_current, depth);
  m_modified = true;
}

void QDIsViewer::showDocumentation() {
  m_current = m_element;
  m_pane.show(tr("Comment for \"%1\" node:").arg(xdpLabel(m_element)),
              childText(m_element, QStringLiteral("COMMENT"), 2));
  m_browser->showAnchor(m_element.parentNode().toElement().attribute(QStringLiteral("Doc")));
}

void QDIsViewer::startEdit(QTreeWidgetItem* row) {
  if (!row) return;
  m_modified = true;
  m_table->editItem(row, 1);
}

void QDIsViewer::renameCell(QTreeWidgetItem* row, int column, const QString& text) {
  m_modified = true;
  row->setText(column, text);
}

void QDIsViewer::closeRename() {
  if (QWidget* editor = m_table->focusWidget(); editor && editor != m_table)
    QMetaObject::invokeMethod(m_table, "commitData", Q_ARG(QWidget*, editor));
}

void QDIsViewer::cellChanged(QTreeWidgetItem* row, int column) {
  if (m_filling) return;
  const QDomElement e = m_rows.value(row);
  if (e.isNull()) return;
  if (column == 0) {
    // The key of a basic setting is its tag: it cannot be renamed.
    if (e.tagName() == QLatin1String("INIFIELD")) {
      setChildText(row->text(0), QStringLiteral("KEY"), e, 1);
    } else {
      m_filling = true;
      row->setText(0, e.tagName());
      m_filling = false;
      return;
    }
  } else {
    setChildText(row->text(1), QStringLiteral("VALUE"), e, 1);
  }
  m_modified = true;
  setButtons(true);
}

void QDIsViewer::setButtons(bool on) {
  m_add->setEnabled(on);
  m_up->setEnabled(on);
  m_down->setEnabled(on);
  m_remove->setEnabled(on && !m_currentFixed);
}

void QDIsViewer::addRow() {
  setButtons(false);
  QString answer;
  bool accepted;
  for (;;) {
    accepted = QDPortEditUi::instance()->askText(tr("New Key", "add key window title"),
                                                 tr("Enter the name of the new key:", "add key window text"), answer);
    if (!accepted || m_table->findItems(answer, Qt::MatchExactly | Qt::MatchCaseSensitive, 0).isEmpty()) break;
    QDPortEditUi::instance()->message(QDPortEditUi::Warning,
                                      tr("Divize Dizizivazo Dazi Editor", "error window title"),
                                      tr("This key already exists, You must enter another key.", "error window text"));
  }
  QDomElement container = m_element.firstChildElement();
  QDomElement model;
  for (QDomElement e = container.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    if (e.tagName() != QLatin1String("COMMENT")) {
      model = e;
      break;
    }
  // Without a row to copy, the new key is built from nothing.
  if (accepted && !answer.isEmpty()) {
    QDomDocument doc = ownerDocument(container);
    QDomElement copy;
    if (model.isNull()) {
      copy = doc.createElement(QStringLiteral("INIFIELD"));
      for (const char* tag : {"COMMENT", "KEY", "VALUE"}) copy.appendChild(doc.createElement(QLatin1String(tag)));
      copy.setAttribute(QStringLiteral("Doc"), QStringLiteral("ISOTHERS"));
    } else {
      copy = model.cloneNode(true).toElement();
      if (copy.tagName() != QLatin1String("INIFIELD")) {
        copy.setTagName(QStringLiteral("INIFIELD"));
        copy.setAttribute(QStringLiteral("Doc"), QStringLiteral("ISOTHERS"));
        copy.removeAttribute(QStringLiteral("Label"));
        QDomElement key = copy.firstChildElement().cloneNode(true).toElement();
        key.setTagName(QStringLiteral("KEY"));
        copy.insertBefore(key, copy.firstChildElement().nextSibling());
      }
    }
    container.appendChild(copy);
    setChildText(tr("*** empty ***", "empty key value"), QStringLiteral("VALUE"), copy, 1);
    setChildText(QString(), QStringLiteral("COMMENT"), copy, 1);
    setChildText(answer, QStringLiteral("KEY"), copy, 1);
    m_filling = true;
    QTreeWidgetItem* row = makeRow(copy);
    m_filling = false;
    m_table->setCurrentItem(row);
    m_table->scrollToItem(row);
    m_modified = true;
  }
  setButtons(true);
}

void QDIsViewer::removeRow() {
  QTreeWidgetItem* row = m_table->currentItem();
  if (!row || m_currentFixed) return;
  QDomElement e = m_rows.take(row);
  e.parentNode().removeChild(e);
  delete row;
  m_modified = true;
}

void QDIsViewer::moveRow(int step) {
  QTreeWidgetItem* row = m_table->currentItem();
  if (!row) return;
  const int index = m_table->indexOfTopLevelItem(row);
  QTreeWidgetItem* other = m_table->topLevelItem(index + step);
  if (!other) return;
  QDomElement e = m_rows.value(row);
  const QDomElement o = m_rows.value(other);
  QDomNode parent = e.parentNode();
  parent.removeChild(e);
  if (step < 0)
    parent.insertBefore(e, o);
  else
    parent.insertAfter(e, o);
  m_table->takeTopLevelItem(index);
  m_table->insertTopLevelItem(index + step, row);
  m_table->setCurrentItem(row);
  m_modified = true;
}

void QDIsViewer::moveRowUp() { moveRow(-1); }
void QDIsViewer::moveRowDown() { moveRow(1); }

// --- function and free-text editors ---

QDBodyViewer::QDBodyViewer(QDomElement element, QWidget* parent, QDTdpDocBrowser* browser)
    : QDTdpViewer(parent), m_element(element), m_browser(browser) {
  m_browser->showAnchor(m_element.attribute(QStringLiteral("Doc")));
}

void QDBodyViewer::saveComment() {
  setChildText(m_pane.edit->toPlainText(), QStringLiteral("COMMENT"), m_element, 1);
  m_modified = true;
}

void QDBodyViewer::showDocumentation() { m_browser->showAnchor(m_element.attribute(QStringLiteral("Doc"))); }

QDFctViewer::QDFctViewer(QDomElement element, QWidget* parent, QDTdpDocBrowser* browser)
    : QDBodyViewer(element, parent, browser) {
  const QDomElement bodyElem = bodyElement();
  auto* layout = editorLayout(this);
  QVBoxLayout* inner;
  layout->addWidget(tdpFramedBox(inner, 10));
  inner->addWidget(new QLabel(childText(bodyElem, QStringLiteral("PROTO"), 1)));
  m_body = new QDTdpTextEdit(nullptr, 3, "function body");
  m_body->setPlainText(childText(bodyElem, QStringLiteral("VALUE"), 1));
  inner->addWidget(m_body);
  inner->addWidget(new QLabel(childText(bodyElem, QStringLiteral("TAIL"), 1)));
  layout->addSpacing(10);
  m_pane.build(layout,
               tr("Comment for \"%1\" node ", "used to display title on comment window, %1 is the subject of the comment")
                   .arg(xdpLabel(m_element)),
               childText(m_element, QStringLiteral("COMMENT"), 1), 60);
  connect(m_body, &QTextEdit::textChanged, this, &QDFctViewer::saveText);
  connect(m_pane.edit, &QTextEdit::textChanged, this, &QDBodyViewer::saveComment);
}

QDomElement QDFctViewer::bodyElement() const {
  QDomElement body = m_element.firstChildElement(QStringLiteral("VALUEFCTPERL"));
  return body.isNull() ? m_element.firstChildElement(QStringLiteral("VALUEFCTADA")) : body;
}

void QDFctViewer::saveText() {
  setChildText(m_body->toPlainText(), QStringLiteral("VALUE"), bodyElement(), 1);
  m_modified = true;
}

QDFreeText::QDFreeText(QDomElement element, QWidget* parent, QDTdpDocBrowser* browser)
    : QDBodyViewer(element, parent, browser) {
  auto* layout = editorLayout(this);
  m_body = new QDTdpTextEdit(nullptr, 0, "free text");
  m_body->setFrameStyle(QFrame::Box | QFrame::Raised);
  auto* label = new QLabel(tr("Enter text here:", "used in Add ASCII file window"));
  label->setBuddy(m_body);
  layout->addWidget(label);
  layout->addSpacing(5);
  m_body->setPlainText(childText(m_element, QStringLiteral("VALUE"), 1));
  layout->addWidget(m_body);
  layout->addSpacing(15);
  const QString subject = m_element.hasAttribute(QStringLiteral("Name")) ? m_element.attribute(QStringLiteral("Name"))
                                                                          : xdpLabel(m_element);
  m_pane.build(layout, tr("Comment for \"%1\" node:").arg(subject), childText(m_element, QStringLiteral("COMMENT"), 1),
               60);
  connect(m_body, &QTextEdit::textChanged, this, &QDFreeText::saveText);
  connect(m_pane.edit, &QTextEdit::textChanged, this, &QDBodyViewer::saveComment);
}

void QDFreeText::saveText() {
  setChildText(m_body->toPlainText(), QStringLiteral("VALUE"), m_element, 1);
  m_modified = true;
}
