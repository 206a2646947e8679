// Properties, their typed kinds and groups.
#include "toolkit/qdproperty.h"

#include <QCoreApplication>

namespace {

QDProperty::EditorFactory g_editorFactory = nullptr;

QString tr(const char* text) {
  return QCoreApplication::translate("Properties", text);
}

}  // namespace

QDProperty::QDProperty(const QString& tag) : m_tag(tag) {}

QDProperty::~QDProperty() = default;

void QDProperty::setEditorFactory(EditorFactory factory) {
  g_editorFactory = factory;
}

QWidget* QDProperty::makeEditor(QWidget* parent) {
  return g_editorFactory ? g_editorFactory(this, parent) : nullptr;
}

QDPropertyInt::QDPropertyInt(const QString& tag, int min, int max, int step)
    : QDProperty(tag), m_min(min), m_max(max), m_step(step) {}

QString QDPropertyInt::displayValue() {
  return QString::number(value().toInt()) + m_suffix;
}

QString QDPropertyComboInt::displayValue() {
  const int v = value().toInt();
  for (auto it = m_content.constBegin(); it != m_content.constEnd(); ++it)
    if (it.value() == v) return it.key();
  return tr("<unable display value>");
}

QString QDPropertyBool::displayValue() {
  return text(value().toBool());
}

QString QDPropertyBool::text(bool value) const {
  return value ? tr("True") : tr("False");
}

QString QDPropertyYesNo::text(bool value) const {
  return value ? tr("Yes") : tr("No");
}

QString QDPropertyComboString::displayValue() {
  const QString v = value().toString();
  for (auto it = content().constBegin(); it != content().constEnd(); ++it)
    if (it.value() == v) return it.key();
  return tr("<unable display value>");
}

QDPropertyGroup::QDPropertyGroup(const QDPropertyGroup& other)
    : QDProperty(other),
      m_children(other.m_children),
      m_owner(false),
      m_openedPix(other.m_openedPix),
      m_closedPix(other.m_closedPix) {}

QDPropertyGroup::~QDPropertyGroup() {
  if (m_owner) qDeleteAll(m_children);
}

bool QDPropertyGroup::isOverriden() const {
  for (const QDProperty* p : m_children)
    if (p->isOverriden()) return true;
  return false;
}

void QDPropertyGroup::addChild(QDProperty* property) {
  if (!property) return;
  m_children.append(property);
  property->m_group = this;
}

void QDPropertyGroup::removeChild(QDProperty* property) {
  if (!property || !m_children.removeOne(property)) return;
  property->m_group = nullptr;
}

int QDPropertyGroup::nbGroup() const {
  int n = 0;
  for (const QDProperty* p : m_children)
    if (p->isGroup()) ++n;
  return n;
}

QDProperty* QDPropertyGroup::property(const QString& tag) const {
  for (QDProperty* p : m_children)
    if (p->tag() == tag) return p;
  return nullptr;
}
