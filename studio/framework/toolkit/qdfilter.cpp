// The filter model: expressions, groups, filters and their manager.
#include "toolkit/qdfilter.h"

#include "toolkit/qdfiltereditor.h"

#include <QDomDocument>
#include <QPointer>

QDFilterExpr::QDFilterExpr(uint type, const QString& text, bool caseSensitive)
    : m_type(type), m_text(text), m_caseSensitive(caseSensitive) {}

QDFilterExpr::QDFilterExpr(const QDFilterExpr& other)
    : QObject(nullptr), m_type(other.m_type), m_text(other.m_text), m_caseSensitive(other.m_caseSensitive) {}

bool QDFilterExpr::match(void*, void*, bool) {
  return false;
}

QDFilterExprGroup::QDFilterExprGroup(const QDFilterExprGroup& other)
    : QObject(nullptr), m_matchAll(other.m_matchAll), m_enabled(other.m_enabled), m_invert(other.m_invert) {}

uint QDFilterExprGroup::toType(const QString&, bool* ok) {
  if (ok) *ok = false;
  return 0;
}

bool QDFilterExprGroup::match(void* item, void* context, bool wildcard) {
  bool result = m_matchAll;
  for (QDFilterExpr* e : m_expressions) {
    const bool m = e->match(item, context, wildcard);
    if (m_matchAll && !m) {
      result = false;
      break;
    }
    if (!m_matchAll && m) {
      result = true;
      break;
    }
  }
  return m_invert ? !result : result;
}

QDFilter::QDFilter() = default;

QDFilter::QDFilter(const QString& filterName, bool enabled)
    : m_name(filterName), m_enabled(enabled), m_ownsGroups(true) {}

QDFilter::QDFilter(const QDFilter& other)
    : QObject(nullptr),
      m_name(other.m_name),
      m_enabled(other.m_enabled),
      m_modified(other.m_modified),
      m_wildcard(other.m_wildcard),
      m_groups(other.m_groups) {}

QDFilter::~QDFilter() {
  if (m_ownsGroups) qDeleteAll(m_groups);
}

bool QDFilter::match(void* item, void* context) {
  for (QDFilterExprGroup* g : m_groups)
    if (g->match(item, context, m_wildcard)) return true;
  return false;
}

void QDFilter::xmlSave(QDomDocument&, QDomElement&) {}

bool QDFilter::xmlLoad(QDomDocument&, QDomElement&) {
  return false;
}

QDFilter* QDFilterList::fromName(const QString& name) const {
  for (QDFilter* f : *this)
    if (f->objectName() == name) return f;
  return nullptr;
}

QDFiltersMgr::~QDFiltersMgr() {
  delete m_editor;
}

void QDFiltersMgr::addFilter(QDFilter* filter) {
  m_filters.append(filter);
  if (m_editor) m_editor->addFilter(filter, true);
}

bool QDFiltersMgr::remove(int index) {
  if (index < 0 || index >= m_filters.size()) return false;
  delete m_filters.takeAt(index);
  return true;
}

void QDFiltersMgr::updateEnabled(QDFilter* filter) {
  if (m_editor) m_editor->updateEnabled(filter);
}

bool QDFiltersMgr::filterActive() const {
  for (QDFilter* f : m_filters)
    if (f->enabled()) return true;
  return false;
}

bool QDFiltersMgr::match(void* item, void* context) {
  for (QDFilter* f : m_filters)
    if (f->enabled() && f->match(item, context)) return true;
  return false;
}

bool QDFiltersMgr::hasModification() const {
  if (m_modified) return true;
  for (QDFilter* f : m_filters)
    if (f->modified()) return true;
  return false;
}

bool QDFiltersMgr::edit(QWidget* parent, const char* name) {
  if (!m_editor) m_editor = createEditor(parent, name);
  if (!m_editor) return false;
  m_editor->setModified(m_modified);
  m_editor->exec();
  m_modified = m_editor->modified();
  return true;
}

QDFiltersMgrEditor* QDFiltersMgr::createEditor(QWidget* parent, const char* name) {
  return new QDFiltersMgrEditor(this, parent, name);
}

bool QDFiltersMgr::xmlLoad(QDomDocument&, QDomElement&) {
  return false;
}
