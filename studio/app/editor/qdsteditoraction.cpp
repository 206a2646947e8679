// Editor actions and their declaration in syntax files.
#include "qdsteditoraction.h"

#include "qdsteditormanager.h"
#include "qdsteditorview.h"
#include "qdstsyntax.h"

#include "toolkit/qdres.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace {

QPlainTextEdit* activeView() { return QDstEditorManager::instance()->activeView(); }

void changed(QPlainTextEdit* view) {
  if (auto* v = qobject_cast<QDstEditorView*>(view)) v->documentChanged();
}

QTextCursor cursorAt(QPlainTextEdit* view, int paragraph, int index) {
  QTextBlock block = view->document()->findBlockByNumber(paragraph);
  QTextCursor c(view->document());
  if (!block.isValid()) {
    c.movePosition(QTextCursor::End);
    return c;
  }
  c.setPosition(block.position() + qBound(0, index, block.length() - 1));
  return c;
}

}  // namespace

QDstEditorAction::QDstEditorAction(QObject* parent) : QActionGroup(parent) {
  connect(this, &QActionGroup::triggered, this, [this](QAction*) { apply(); });
}

// ---------------------------------------------------------------- Add Text

QDstActionAddText::QDstActionAddText(QObject* parent) : QDstEditorAction(parent), m_action(new QAction(this)) {}

void QDstActionAddText::setPixmap(const QIcon& icon) {
  QDstEditorAction::setPixmap(icon);
  m_action->setIcon(icon);
}

void QDstActionAddText::setText(const QString& text) {
  QDstEditorAction::setText(text);
  m_action->setText(text);
}

void QDstActionAddText::apply() {
  if (QPlainTextEdit* view = activeView()) applyTo(view);
}

void QDstActionAddText::applyTo(QPlainTextEdit* view) {
  QTextCursor c = view->textCursor();
  switch (position) {
    case Begin:
      c.movePosition(QTextCursor::Start);
      c.insertText(insertText + QLatin1Char('\n'));
      break;
    case Current:
      c.insertText(insertText);
      break;
    case End:
      c.movePosition(QTextCursor::End);
      c.insertText(QLatin1Char('\n') + insertText);
      break;
    default: {
      int paragraph = line >= 0 ? line : c.blockNumber();
      int index = column >= 0 ? column : c.positionInBlock();
      c = cursorAt(view, paragraph, index);
      c.insertText(insertText);
      break;
    }
  }
  view->setTextCursor(c);
  changed(view);
}

// ---------------------------------------------------------------- Comment

QDstActionComment::QDstActionComment(QObject* parent)
    : QDstEditorAction(parent), m_comment(new QAction(this)), m_uncomment(new QAction(this)) {
  connect(m_comment, &QAction::triggered, this, &QDstActionComment::applyComment);
  connect(m_uncomment, &QAction::triggered, this, &QDstActionComment::applyUncomment);
}

void QDstActionComment::setPixmap(const QIcon& icon) {
  QDstEditorAction::setPixmap(icon);
  m_comment->setIcon(icon);
}

void QDstActionComment::setText(const QString& text) {
  QDstEditorAction::setText(text);
  m_comment->setText(text);
}

void QDstActionComment::setUncommentPixmap(const QIcon& icon) {
  m_uncommentIcon = icon;
  m_uncomment->setIcon(icon);
}

void QDstActionComment::setUncommentText(const QString& text) { m_uncomment->setText(text); }

void QDstActionComment::setMode(int mode) {
  m_mode = mode;
  beginText.clear();
  endText.clear();
}

void QDstActionComment::applyComment() {
  if (QPlainTextEdit* view = activeView()) commentIn(view);
}

void QDstActionComment::applyUncomment() {
  if (QPlainTextEdit* view = activeView()) uncommentIn(view);
}

void QDstActionComment::commentIn(QPlainTextEdit* view) {
  QTextCursor c = view->textCursor();
  c.beginEditBlock();
  if (m_mode == SelectedBlock) {
    if (!c.hasSelection()) {
      c.insertText(beginText + endText);
    } else {
      int start = c.selectionStart(), end = c.selectionEnd();
      QTextCursor at(view->document());
      if (!endText.isEmpty()) {
        at.setPosition(end);
        at.insertText(endText);
      }
      if (!beginText.isEmpty()) {
        at.setPosition(start);
        at.insertText(beginText);
      }
      c.clearSelection();
    }
  } else if (m_mode == Line) {
    QTextDocument* doc = view->document();
    int first = doc->findBlock(c.selectionStart()).blockNumber();
    int last = c.hasSelection() ? doc->findBlock(c.selectionEnd()).blockNumber() : first;
    for (int n = first; n <= last; ++n) {
      QTextBlock block = doc->findBlockByNumber(n);
      QTextCursor at(block);
      if (!endText.isEmpty()) {
        at.movePosition(QTextCursor::EndOfBlock);
        at.insertText(endText);
      }
      if (!beginText.isEmpty()) {
        at.setPosition(block.position());
        at.insertText(beginText);
      }
    }
    c.clearSelection();
    if (!m_uncommentIcon.isNull()) m_icon = m_uncommentIcon;
    m_text = m_uncomment->text();
  }
  c.endEditBlock();
  view->setTextCursor(c);
  changed(view);
}

void QDstActionComment::uncommentIn(QPlainTextEdit* view) {
  QTextCursor c = view->textCursor();
  c.beginEditBlock();
  if (m_mode == SelectedBlock && c.hasSelection()) {
    QString selected = c.selectedText();
    int endAt = endText.isEmpty() ? int(selected.length()) : int(selected.lastIndexOf(endText));
    if (selected.startsWith(beginText) && endAt >= int(beginText.length()))
      c.insertText(selected.mid(beginText.length(), endAt - beginText.length()));
  } else if (m_mode == Line) {
    QTextDocument* doc = view->document();
    int first = doc->findBlock(c.selectionStart()).blockNumber();
    int last = c.hasSelection() ? doc->findBlock(c.selectionEnd()).blockNumber() : first;
    for (int n = first; n <= last; ++n) {
      QTextBlock block = doc->findBlockByNumber(n);
      QString text = block.text();
      int endAt = endText.isEmpty() ? -1 : int(text.lastIndexOf(endText));
      if (!endText.isEmpty() && endAt < 0) continue;
      int beginAt = beginText.isEmpty() ? -1 : int(text.indexOf(beginText));
      if (!beginText.isEmpty() && beginAt < 0 && !c.hasSelection()) continue;
      QTextCursor at(block);
      if (endAt >= 0) {
        at.setPosition(block.position() + endAt);
        at.setPosition(block.position() + endAt + int(endText.length()), QTextCursor::KeepAnchor);
        at.removeSelectedText();
      }
      if (beginAt >= 0 && (endAt < 0 || beginAt + beginText.length() <= endAt)) {
        at.setPosition(block.position() + beginAt);
        at.setPosition(block.position() + beginAt + int(beginText.length()), QTextCursor::KeepAnchor);
        at.removeSelectedText();
      }
    }
    c.setPosition(doc->findBlockByNumber(first).position());
  }
  c.endEditBlock();
  view->setTextCursor(c);
  changed(view);
}

// ---------------------------------------------------------------- declaration

QDstEditorAction* QDstMultiSyntax::initActions(QDResGroup* group) {
  const char kTypeWarning[] = "QDstMultiSyntax::initActions(QDResGroup* group):ERROR:data->type()!=QDRes::QD_RES_STRING";
  int addin = 1;
  if (QDRes* a = group->search("action.addin"); a && a->type() == QDRes::Int) addin = a->toResInt()->value();
  QDRes* kind = group->search("action.action");
  if (!kind) {
    qWarning("QDstMultiSyntax::initActions(QDResGroup* group):ERROR:QString(type->tag())!=\"action\"");
    return nullptr;
  }
  if (kind->type() != QDRes::String) return qWarning("%s", kTypeWarning), nullptr;
  QString word = kind->toResString()->value();
  QDRes* name = kind->next();
  QDRes* icon = name ? name->next() : nullptr;
  if (!name || !name->isTag("name") || !icon || !icon->isTag("icone")) {
    qWarning("QDstMultiSyntax::initActions(QDResGroup* group):ERROR:QString(type->tag())!=\"name\"");
    return nullptr;
  }
  if (name->type() != QDRes::String || icon->type() != QDRes::String) return qWarning("%s", kTypeWarning), nullptr;
  QDRes* params = icon->next();
  if (!params || params->type() != QDRes::List) return qWarning("%s", kTypeWarning), nullptr;
  QObject* parent = QDstEditorManager::instance()->studioMainWindow();
  QIcon pixmap = QDstEditorManager::loadPixmap(icon->toResString()->value());
  QDRes* p = params->toResList()->child();
  auto stringAt = [&](QDRes* r) { return r && r->type() == QDRes::String ? r->toResString()->value() : QString(); };
  if (word == QLatin1String("Add Text")) {
    auto* action = new QDstActionAddText(parent);
    action->setAddin(addin);
    action->setText(name->toResString()->value());
    if (!pixmap.isNull()) action->setPixmap(pixmap);
    if (!p || p->type() != QDRes::String) return delete action, qWarning("%s", kTypeWarning), nullptr;
    const QStringList words{QStringLiteral("begin"), QStringLiteral("current"), QStringLiteral("end"), QStringLiteral("other")};
    int at = int(words.indexOf(stringAt(p)));
    action->position = at < 0 ? QDstActionAddText::Other : at;
    p = p->next();
    if (p && p->type() == QDRes::Int) {
      action->line = p->toResInt()->value();
      p = p->next();
      if (p && p->type() == QDRes::Int) {
        action->column = p->toResInt()->value();
        p = p->next();
      }
    }
    if (!p || p->type() != QDRes::String) return delete action, qWarning("%s", kTypeWarning), nullptr;
    action->insertText = stringAt(p);
    return action;
  }
  if (word == QLatin1String("Comment")) {
    auto* action = new QDstActionComment(parent);
    action->setAddin(addin);
    action->setText(name->toResString()->value());
    if (!pixmap.isNull()) action->setPixmap(pixmap);
    QDRes* items[6] = {};
    for (int i = 0; i < 6 && p; ++i, p = p->next()) items[i] = p;
    for (int i : {0, 1, 2, 4, 5})
      if (!items[i] || items[i]->type() != QDRes::String) return delete action, qWarning("%s", kTypeWarning), nullptr;
    if (!items[3] || items[3]->type() != QDRes::List) return delete action, qWarning("%s", kTypeWarning), nullptr;
    QString mode = stringAt(items[0]);
    action->setMode(mode == QLatin1String("selectedBlock") ? QDstActionComment::SelectedBlock
                    : mode == QLatin1String("line")        ? QDstActionComment::Line
                                                           : QDstActionComment::None);
    action->beginText = stringAt(items[1]);
    action->endText = stringAt(items[2]);
    for (QDRes* s = items[3]->toResList()->child(); s; s = s->next()) {
      if (s->type() != QDRes::String) qWarning("%s", kTypeWarning);
      else action->strings.append(stringAt(s));
    }
    action->setUncommentText(stringAt(items[4]));
    QIcon uncomment = QDstEditorManager::loadPixmap(stringAt(items[5]));
    if (!uncomment.isNull()) action->setUncommentPixmap(uncomment);
    return action;
  }
  return nullptr;
}
