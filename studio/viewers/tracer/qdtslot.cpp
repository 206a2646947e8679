#include "qdtslot.h"

#include "qdtevent.h"
#include "qdtview.h"
#include "tcf.h"
#include "tdfobjects.h"

QString QDTSlot::literalPattern(const QString& name) {
  QString out;
  for (QChar c : name) {
    if (c == u'*' || c == u'?' || c == u'[' || c == u']') out += u'[' + QString(c) + u']';
    else out += c;
  }
  return out;
}

void QDTSlotEnsureVisible::activate() {
  if (!m_view || !m_object) return;
  if (m_replace) m_view->select(m_object);
  m_view->makeVisible(m_object);
}

void QDTSlotFilterMessage::activate() {
  if (!m_view || !m_message) return;
  auto* e = new QDTEvent;
  const QString label = QDTEvent::labelOf(m_message);
  e->name = QDTView::tr("message \"%1\"", "%1 is a message filter pattern").arg(label);
  e->messageGroup().enabled = true;
  e->messageGroup().add(QDTEvent::Name, literalPattern(label), true);
  emit m_view->filterAdded(e);
  e->modified = true;
}

void QDTSlotFilterInstance::activate() {
  if (!m_view || !m_instance) return;
  auto* e = new QDTEvent;
  e->name = QDTView::tr("instance \"%1\"").arg(m_instance->text());
  e->instanceGroup().enabled = true;
  e->instanceGroup().add(QDTEvent::Name, literalPattern(m_instance->text()), true);
  emit m_view->filterAdded(e);
  e->modified = true;
}

void QDTSlotFilterStyle::activate() {
  if (!m_view || !m_style) return;
  auto* e = new QDTEvent;
  e->name = QString::fromLatin1(TDFObject::kindName(m_kind)) +
            QDTView::tr(" with style \"%1\"", "%1 is a style name").arg(m_style->name());
  QDTEventGroup& g = m_kind == TDFObject::Note ? e->noteGroup() : e->actionGroup();
  g.enabled = true;
  g.add(QDTEvent::WithStyleNamed, literalPattern(m_style->name()), true);
  emit m_view->filterAdded(e);
  e->modified = true;
}

void QDTSlotSetContentsPos::activate() {
  if (m_view) m_view->setContentsPos(m_x, m_y);
}
