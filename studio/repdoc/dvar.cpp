// Template variables, their scopes, the valuator of items, and expressions.
#include "dvar.h"

#include "toolkit/qdres.h"

#include <QTextStream>

namespace {

const char* const kVarNames[DValuator::LAST_BASE_VAR + 1] = {
    "CONSTANT",         "DOCUMENT_TAG",       "DOCUMENT_TITLE",     "SECTION_TAG",         "PARAGRAPH_ALIGN",
    "TITLE_TAG",        "TITLE_LEVEL",        "TITLE_NUMBER",       "TITLE_FULL_NUMBER",   "IMAGE_NAME",
    "LIST_TYPE",        "LINK_TARGET",        "LINK_TARGET_DOCUMENT", "LINK_TARGET_SECTION", "LINK_TARGET_TAG",
    "POPUP_LINK_METHOD", "TAG_NAME",          "TABLE_WIDTH",        "TABLE_BORDER",        "TABLE_COLUMNS",
    "TABLE_ROWS",       "ROW_CELLS",          "CELL_COLSPAN",       "CELL_ROWSPAN",        "CELL_COL",
    "CELL_ROW",         "CELL_WIDTH",         "POPUP_TAG",          "INDEX_OF",            "INDEX_TYPE",
    "INDEX_ENTRY_TYPE", "INDEX_ENTRY_NUMBER", "SUMMARY_ENTRY_TEXT", "GRAPHIC_TITLE",       "GRAPHIC_WIDTH",
    "GRAPHIC_HEIGHT"};

}  // namespace

DVar* DVar::search(int id) {
  for (DVar* v = this; v; v = v->next())
    if (v->type() == id) return v;
  return nullptr;
}

void DVStr::generate(QTextStream& stream) const { stream << m_value; }

void DVInt::generate(QTextStream& stream) const { stream << m_value; }

void DVFloat::generate(QTextStream& stream) const { stream << QString::number(double(m_value), 'g', 6); }

DVarStack::DVarStack(DVar* vars, bool owns) : m_scopes{vars}, m_owns(owns) {}

DVarStack::~DVarStack() {
  while (m_scopes.size() > 1) pop();
  if (m_owns) deleteChain(m_scopes.front());
}

void DVarStack::deleteChain(DVar* chain) {
  while (chain) {
    DVar* next = chain->next();
    delete chain;
    chain = next;
  }
}

void DVarStack::push() { m_scopes.push_back(nullptr); }

void DVarStack::pop() {
  if (m_scopes.size() <= 1) return;
  if (m_owns) deleteChain(m_scopes.back());
  m_scopes.pop_back();
}

void DVarStack::insert(DVar* chain) {
  if (!chain) return;
  DVar* last = chain;
  while (last->next()) last = last->next();
  last->setNext(m_scopes.back());
  m_scopes.back() = chain;
}

DVar* DVarStack::search(int id) const {
  for (auto it = m_scopes.rbegin(); it != m_scopes.rend(); ++it)
    if (*it)
      if (DVar* found = (*it)->search(id)) return found;
  return nullptr;
}

// ---------------------------------------------------------------- valuator

DValuator::DValuator() = default;

DValuator::~DValuator() {
  while (m_special) {
    DVar* next = m_special->next();
    delete m_special;
    m_special = next;
  }
}

void DValuator::pushItemVar(DItem* item) {
  m_stack.push();
  doItem(item);
}

void DValuator::popItemVar() { m_stack.pop(); }

void DValuator::insertVar(DVar* var) {
  if (!var) return;
  var->setNext(nullptr);
  m_stack.insert(var);
}

void DValuator::insertSpecialVar(DVar* var) {
  if (!var) return;
  var->setNext(m_special);
  m_special = var;
}

void DValuator::removeSpecialVar(int id, bool destroy) {
  DVar* previous = nullptr;
  for (DVar* v = m_special; v; previous = v, v = v->next()) {
    if (v->type() != id) continue;
    if (previous)
      previous->setNext(v->next());
    else
      m_special = v->next();
    v->setNext(nullptr);
    if (destroy) delete v;
    return;
  }
}

DVar* DValuator::search(int id) const {
  if (m_special)
    if (DVar* v = m_special->search(id)) return v;
  return m_stack.search(id);
}

QString DValuator::strVarType(int id, bool) const {
  return id >= 0 && id <= LAST_BASE_VAR ? QString::fromLatin1(kVarNames[id]) : QString(QLatin1String(""));
}

int DValuator::toVarType(const QString& name, bool) const {
  for (int i = 0; i <= LAST_BASE_VAR; ++i)
    if (strVarType(i, false) == name) return i;
  return -1;
}

DVar* DValuator::makeString(int id, const QString& value) { return new DVStr(id, value); }

void DValuator::doDocument(DItem* item) {
  if (DDocument* d = item->toDocument()) {
    insertString(DOCUMENT_TAG, d->tag());
    insertString(DOCUMENT_TITLE, d->title());
  }
}

void DValuator::doSection(DItem* item) {
  if (DSection* s = item->toSection()) insertString(SECTION_TAG, s->tag());
}

void DValuator::doTitle(DItem* item) {
  DTitle* t = item->toTitle();
  if (!t) return;
  insertString(TITLE_TAG, t->tag());
  insertVar(new DVInt(TITLE_LEVEL, t->level()));
  insertVar(new DVInt(TITLE_NUMBER, t->number()));
  insertString(TITLE_FULL_NUMBER, t->strFullNumber());
}

void DValuator::doParagraph(DItem* item) {
  if (DParagraph* p = item->toParagraph()) insertString(PARAGRAPH_ALIGN, p->strAlign());
}

void DValuator::doImage(DItem* item) {
  if (DImage* i = item->toImage()) insertString(IMAGE_NAME, i->name());
}

void DValuator::doList(DItem* item) {
  if (DList* l = item->toList()) insertString(LIST_TYPE, l->strListType());
}

void DValuator::doLink(DItem* item) {
  DLink* link = item->toLink();
  if (!link) return;
  QString tag, section, document;
  link->split(tag, section, document);
  insertString(LINK_TARGET, link->target());
  insertString(LINK_TARGET_DOCUMENT, document.isNull() ? QLatin1String("") : document);
  insertString(LINK_TARGET_SECTION, section.isNull() ? QLatin1String("") : section);
  insertString(LINK_TARGET_TAG, tag.isNull() ? QLatin1String("") : tag);
}

void DValuator::doPopupLink(DItem* item) {
  DPopupLink* link = item->toPopupLink();
  if (!link) return;
  doLink(item);
  insertString(POPUP_LINK_METHOD, DPopupLink::strType(link->method()).isNull()
                                      ? QString(QLatin1String(""))
                                      : DPopupLink::strType(link->method()));
}

void DValuator::doTag(DItem* item) {
  if (DTag* t = item->toTag()) insertString(TAG_NAME, t->name());
}

void DValuator::doTagPointer(DItem* item) {
  if (DTagPointer* t = item->toTagPointer())
    insertString(TAG_NAME, QStringLiteral("0x") + QString::number(quintptr(t->pointer()), 16));
}

void DValuator::doTable(DItem* item) {
  DTable* t = item->toTable();
  if (!t) return;
  float width = 1.0f;
  if (t->widthLength() >= t->columns()) {
    width = 0.0f;
    for (float w : t->width()) width += w;
    if (width < 0) width = 0.0f;
  }
  insertVar(new DVFloat(TABLE_WIDTH, width));
  insertVar(new DVInt(TABLE_BORDER, t->border()));
  insertVar(new DVInt(TABLE_COLUMNS, t->columns()));
  insertVar(new DVInt(TABLE_ROWS, t->rows()));
}

void DValuator::doRow(DItem* item) {
  if (DRow* r = item->toRow()) insertVar(new DVInt(ROW_CELLS, r->cells()));
}

void DValuator::doCell(DItem* item) {
  DCell* c = item->toCell();
  if (!c) return;
  insertVar(new DVInt(CELL_COLSPAN, int(c->colSpan())));
  insertVar(new DVInt(CELL_ROWSPAN, int(c->rowSpan())));
  insertVar(new DVInt(CELL_COL, c->colNum()));
  insertVar(new DVInt(CELL_ROW, c->rowNum()));
  DItem* row = c->parent();
  DTable* table = row && row->toRow() && row->parent() ? row->parent()->toTable() : nullptr;
  if (table) insertVar(new DVFloat(CELL_WIDTH, table->getColumnWidth(c->colNum())));
}

void DValuator::doCellText(DItem* item) { doCell(item); }

void DValuator::doPopup(DItem* item) {
  if (DPopup* p = item->toPopup()) insertString(POPUP_TAG, p->tag());
}

void DValuator::doIndex(DItem* item) {
  DIndex* index = item->toIndex();
  if (!index) return;
  insertString(INDEX_OF, strItemType(index->indexOf()));
  insertString(INDEX_TYPE, index->strIndexType());
}

void DValuator::doSummary(DItem* item) { doIndex(item); }

void DValuator::doIEntry(DItem* item) {
  DIEntry* entry = item->toIEntry();
  if (!entry) return;
  if (entry->ref()) doItem(entry->ref());
  insertString(INDEX_ENTRY_TYPE, entry->ref() ? strItemType(entry->ref()->type()) : QString());
  insertVar(new DVInt(INDEX_ENTRY_NUMBER, entry->number()));
}

void DValuator::doSEntry(DItem* item) {
  DSEntry* entry = item->toSEntry();
  if (!entry) return;
  doIEntry(item);
  insertString(SUMMARY_ENTRY_TEXT, entry->text());
}

void DValuator::doGraphic(DItem* item) {
  DGraphic* g = item->toGraphic();
  if (!g) return;
  insertString(GRAPHIC_TITLE, g->title());
  insertVar(new DVFloat(GRAPHIC_WIDTH, g->width()));
  insertVar(new DVFloat(GRAPHIC_HEIGHT, g->height()));
}

// ---------------------------------------------------------------- expressions

bool DVarExpr::fromResources(QDRes* entry, DValuator* valuator) {
  remove();
  m_owns = true;
  QDResList* list = entry ? entry->toResList() : nullptr;
  if (!list || !valuator) return false;
  DVar* last = nullptr;
  for (QDRes* element = list->child(); element; element = element->next()) {
    DVar* var = nullptr;
    if (QDResString* s = element->toResString()) {
      var = new DVStr(DValuator::CONSTANT, s->value());
    } else if (QDResIdentifier* id = element->toResIdentifier()) {
      const int type = valuator->toVarType(QString::fromLatin1(id->value()), false);
      if (type >= 0) var = new DVar(type);
    }
    if (!var) continue;
    if (last)
      last->setNext(var);
    else
      m_head = var;
    last = var;
  }
  return true;
}

void DVarExpr::generate(QTextStream& stream, const DValuator* valuator) const {
  for (DVar* v = m_head; v; v = v->next()) {
    if (v->type() == DValuator::CONSTANT) {
      v->generate(stream);
    } else if (valuator) {
      if (DVar* value = valuator->search(v->type())) value->generate(stream);
    }
  }
}

void DVarExpr::remove() {
  if (m_owns) {
    while (m_head) {
      DVar* next = m_head->next();
      delete m_head;
      m_head = next;
    }
  }
  m_head = nullptr;
  m_owns = false;
}
