// Walking documents, checking item placement, and numbering documents.
#include "diterator.h"

#include "toolkit/qdprogressmonitor.h"

#include <QCoreApplication>

#include <algorithm>
#include <deque>

DIterator::DIterator(QDIProgressMonitor* monitor) : m_monitor(monitor) {}

bool DIterator::cancelled() const { return m_monitor && m_monitor->wasCanceled(); }

void DIterator::doAll(DDocument* first) {
  doTables();
  doItemList(first);
}

void DIterator::dispatch(DItem* item) {
  switch (item->type()) {
    case ItemDocument: doDocument(item); break;
    case ItemSection: doSection(item); break;
    case ItemTitle: doTitle(item); break;
    case ItemHeader: doHeader(item); break;
    case ItemFooter: doFooter(item); break;
    case ItemPageBreak: doPageBreak(item); break;
    case ItemParagraph: doParagraph(item); break;
    case ItemText: doText(item); break;
    case ItemImage: doImage(item); break;
    case ItemList: doList(item); break;
    case ItemLink: doLink(item); break;
    case ItemTag: doTag(item); break;
    case ItemTagPointer: doTagPointer(item); break;
    case ItemTable: doTable(item); break;
    case ItemRow: doRow(item); break;
    case ItemCell: doCell(item); break;
    case ItemCellText: doCellText(item); break;
    case ItemPopupLink: doPopupLink(item); break;
    case ItemPopup: doPopup(item); break;
    case ItemData: do___(item); break;
    case ItemIndex: doIndex(item); break;
    case ItemIEntry: doIEntry(item); break;
    case ItemSummary: doSummary(item); break;
    case ItemSEntry: doSEntry(item); break;
    case ItemGraphic: doGraphic(item); break;
    case ItemAxis: doAxis(item); break;
    case ItemCurve: doCurve(item); break;
    case ItemPoint: doPoint(item); break;
  }
}

void DIterator::doItem(DItem* item) {
  if (!item) return;
  dispatch(item);
  if (m_monitor) m_monitor->setProgress(m_monitor->progress() + 1);
}

void DIterator::doItemList(DItem* first) {
  if (!first) return;
  if (m_monitor) {
    int count = 0;
    for (DItem* item = first; item; item = item->next()) ++count;
    m_monitor->setProgress(m_monitor->progress(), m_monitor->totalSteps() + count);
  }
  for (DItem* item = first; item;) {
    doItem(item);
    // The monitor may have let the owner drop the documents: once cancelled,
    // the chain is not touched again.
    if (cancelled()) break;
    item = item->next();
  }
}

void DIterator::doItemChildren(DItem* container) {
  DItemContainer* c = container ? container->toItemContainer() : nullptr;
  if (c) doItemList(c->child());
}

template <typename T>
void DIterator::visitTable(const QList<T*>& list, void (DIterator::*visit)(T*)) {
  if (m_monitor) m_monitor->setProgress(m_monitor->progress(), m_monitor->totalSteps() + int(list.size()));
  for (T* object : list) {
    (this->*visit)(object);
    if (m_monitor) {
      if (m_monitor->wasCanceled()) break;
      m_monitor->setProgress(m_monitor->progress() + 1);
    }
  }
}

void DIterator::doColors() { visitTable(DColor::colors(), &DIterator::doColor); }

void DIterator::doFonts() { visitTable(DFont::fonts(), &DIterator::doFont); }

void DIterator::doStyles() { visitTable(DStyle::styles(), &DIterator::doStyle); }

void DIterator::doTables() {
  doColors();
  doFonts();
  doStyles();
}

// ---------------------------------------------------------------- DChecker

void DChecker::doItemChildren(DItem* container) {
  DItemContainer* c = container ? container->toItemContainer() : nullptr;
  if (!c) return;
  for (DItem* child = c->child(); child; child = child->next()) {
    if (!maybeChildOf(container->type(), child->type())) errorMisplacedChild(child);
    doItem(child);
  }
}

void DChecker::errorMisplacedChild(DItem*) { ++m_errors; }

bool DChecker::isSimpleItem(int type) {
  return type == ItemText || type == ItemImage || type == ItemData || type == ItemGraphic;
}

bool DChecker::isParagraphItem(int type) {
  return isSimpleItem(type) || type == ItemList || type == ItemLink || type == ItemTag || type == ItemTagPointer ||
         type == ItemTable || type == ItemPopupLink || type == ItemPopup;
}

bool DChecker::maybeChildOf(int parent, int child) {
  switch (parent) {
    case ItemDocument:
      return child == ItemSection;
    case ItemSection:
      return isParagraphItem(child) || child == ItemTitle || child == ItemPageBreak || child == ItemParagraph ||
             child == ItemIndex || child == ItemSummary || child == ItemGraphic;
    case ItemTitle:
      return isSimpleItem(child) || child == ItemLink || child == ItemPopupLink;
    case ItemHeader:
    case ItemFooter:
    case ItemList:
    case ItemCell:
    case ItemPopup:
      return isParagraphItem(child) || child == ItemParagraph;
    case ItemParagraph:
      return isParagraphItem(child);
    case ItemLink:
    case ItemPopupLink:
      return isSimpleItem(child);
    case ItemTable:
      return child == ItemRow;
    case ItemRow:
      return child == ItemCell || child == ItemCellText;
    case ItemIndex:
      return child == ItemIEntry;
    case ItemSummary:
      return child == ItemSEntry;
    case ItemGraphic:
      return child == ItemAxis || child == ItemCurve;
    case ItemCurve:
      return child == ItemPoint;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- DUpdater

// The column slots of one row of a table being numbered.
struct DUpdater::RowSlotsArray {
  DCell* cell[RowSlots] = {};
  int row = 0;
};

// One table being visited: its rows from the current one downwards.
struct DUpdater::TableContext {
  DTable* table = nullptr;
  DRow* row = nullptr;
  std::deque<RowSlotsArray> rows;
  // DRow children left after the current one: a row span reaches no further.
  int rowsLeft = 0;
  TableContext* outer = nullptr;
};

struct DUpdater::SummaryContext {
  int counter = 0;
  DTitle* title = nullptr;
  QString text;
  bool collecting = false;
};

DUpdater::DUpdater() = default;

DUpdater::~DUpdater() = default;

void DUpdater::doItem(DItem* item) {
  if (!item) return;
  ++m_depth;
  if (!m_deferred) {
    item->setParent(m_container);
    DIterator::doItem(item);
  } else {
    DIterator::doItem(item);
  }
  --m_depth;
  if (m_depth == 0 && !m_queue.empty() && !m_deferred) {
    m_deferred = true;
    m_depth = 1;
    // The queue is a stack: the index met last is filled first.
    while (!m_queue.empty()) {
      DIndex* index = m_queue.back();
      m_queue.pop_back();
      doItem(index);
    }
    m_depth = 0;
    m_deferred = false;
  }
}

void DUpdater::doItemChildren(DItem* container) {
  DItemContainer* saved = m_container;
  m_container = container ? container->toItemContainer() : nullptr;
  DIterator::doItemChildren(container);
  m_container = saved;
}

void DUpdater::doDocument(DItem* item) {
  m_level = -1;
  doItemChildren(item);
}

void DUpdater::doTitle(DItem* item) {
  DTitle* title = item->toTitle();
  if (!title) return;
  const int level = std::clamp(title->level(), 0, int(MaxTitleLevel));
  while (m_level < level) {
    ++m_level;
    m_titles[m_level] = nullptr;
  }
  title->setNumber(m_titles[level] ? m_titles[level]->number() + 1 : 1);
  m_titles[level] = title;
  m_level = level;
  DTitle* parentTitle = nullptr;
  for (int l = level - 1; l >= 0 && !parentTitle; --l) parentTitle = m_titles[l];
  title->setParentTitle(parentTitle);
  doItemChildren(item);
}

void DUpdater::doTable(DItem* item) {
  DTable* table = item->toTable();
  if (!table) return;
  table->setColumns(0);
  table->setRows(0);
  table->setRealRows(0);
  TableContext context;
  context.table = table;
  context.outer = m_table;
  for (DItem* child = table->child(); child; child = child->next())
    if (child->toRow()) ++context.rowsLeft;
  m_table = &context;
  doItemChildren(item);
  m_table = context.outer;
}

void DUpdater::doRow(DItem* item) {
  DRow* row = item->toRow();
  if (!row) return;
  if (m_table) {
    m_table->table->setRealRows(m_table->table->realRows() + 1);
    if (m_table->rows.empty()) m_table->rows.emplace_back();
    m_table->row = row;
    --m_table->rowsLeft;
  }
  row->setCells(0);
  doItemChildren(item);
  if (m_table && !m_table->rows.empty()) m_table->rows.pop_front();
}

void DUpdater::doCell(DItem* item) {
  if (DCell* cell = item->toCell()) updateCell(cell);
  doItemChildren(item);
}

void DUpdater::doCellText(DItem* item) {
  if (DCell* cell = item->toCell()) updateCell(cell);
}

void DUpdater::updateCell(DCell* cell) {
  if (!m_table) {
    cell->setColNum(0);
    cell->setRowNum(0);
    return;
  }
  if (m_table->row) m_table->row->setCells(m_table->row->cells() + 1);
  if (m_table->rows.empty()) return;
  RowSlotsArray& current = m_table->rows.front();
  int i = 0;
  while (i < RowSlots && current.cell[i]) ++i;
  cell->setColNum(i);
  cell->setRowNum(current.row);
  // Slots beyond the last column of a row, and rows beyond the table's last
  // row, are not filled: a span reaches as far as the table does.
  const int lastColumn = int(std::min<unsigned>(unsigned(i) + std::min(cell->colSpan(), unsigned(RowSlots)),
                                                unsigned(RowSlots - 1)));
  const int reach = int(std::min<unsigned>(cell->rowSpan(), unsigned(std::max(m_table->rowsLeft, 0))));
  DTable* table = m_table->table;
  for (int r = 0; r <= reach; ++r) {
    RowSlotsArray& array = m_table->rows[size_t(r)];
    for (int c = i; c <= lastColumn && c < RowSlots; ++c) array.cell[c] = cell;
    if (size_t(r) + 1 == m_table->rows.size()) {
      m_table->rows.emplace_back();
      m_table->rows.back().row = m_table->rows[size_t(r)].row + 1;
      if (m_table->rows.back().row > table->rows()) table->setRows(m_table->rows.back().row);
    }
  }
  if (i < RowSlots && lastColumn + 1 > table->columns()) table->setColumns(lastColumn + 1);
}

void DUpdater::doAxis(DItem* item) {
  DAxis* axis = item->toAxis();
  if (!axis) return;
  axis->unsetProperty(DAxis::LOW);
  axis->unsetProperty(DAxis::HIGH);
  if (axis->hasProperty(DAxis::MIN)) axis->setProperty(DAxis::LOW, axis->property(DAxis::MIN));
  if (axis->hasProperty(DAxis::MAX)) axis->setProperty(DAxis::HIGH, axis->property(DAxis::MAX));
}

void DUpdater::doPoint(DItem* item) {
  DPoint* point = item->toPoint();
  if (!point) return;
  for (DCoord* c = point->coords(); c; c = c->next()) {
    DAxis* axis = c->axis();
    if (!axis) continue;
    const float v = c->value();
    if (!axis->hasProperty(DAxis::LOW) || axis->property(DAxis::LOW) > v) axis->setProperty(DAxis::LOW, v);
    if (!axis->hasProperty(DAxis::HIGH) || axis->property(DAxis::HIGH) < v) axis->setProperty(DAxis::HIGH, v);
  }
}

DItem* DUpdater::indexUpdateStartAt(DIndex* index) {
  int wanted;
  if (index->indexType() == DIndex::SECTION)
    wanted = ItemSection;
  else if (index->indexType() == DIndex::DOCUMENT || index->indexType() == DIndex::ALL)
    wanted = ItemDocument;
  else
    return nullptr;
  for (DItem* item = index; item; item = item->parent())
    if (item->type() == wanted) return item;
  return nullptr;
}

void DUpdater::destroyChildrenOf(DItemContainer* container) {
  while (DItem* child = container->child()) {
    container->setChild(child->next());
    child->setNext(nullptr);
    delete child;
  }
}

void DUpdater::swapChildrenOf(DItemContainer* container) {
  container->swapChildren();
  if (container->child()) container->child()->setParent(container);
}

void DUpdater::appendEntry(DIndex* index, DItem* entry, DItem*& last) {
  entry->setParent(index);
  if (last)
    last->setNext(entry);
  else
    index->setChild(entry);
  last = entry;
}

void DUpdater::collectIndex(DIndex* index, DItem* start, int& counter, DItem*& last) {
  // Pre-order walk with an explicit stack: deep documents do not exhaust
  // the call stack.
  std::vector<DItem*> stack{start};
  while (!stack.empty()) {
    DItem* item = stack.back();
    stack.pop_back();
    if (item == index) continue;
    if (item->type() == index->indexOf()) appendEntry(index, new DIEntry(item, ++counter), last);
    if (DItemContainer* c = item->toItemContainer()) {
      const size_t mark = stack.size();
      for (DItem* child = c->child(); child; child = child->next()) stack.push_back(child);
      std::reverse(stack.begin() + long(mark), stack.end());
    }
  }
}

void DUpdater::collectSummary(DSummary* summary, DItem* item, SummaryContext& context, DItem*& last) {
  if (item == summary) return;
  DTitle* title = item->toTitle();
  SummaryContext saved;
  if (title) {
    saved = context;
    context.title = title;
    context.collecting = true;
  } else if (context.collecting) {
    const QString* text = nullptr;
    if (DText* t = item->toText())
      text = &t->text();
    else if (DCellText* ct = item->toCellText())
      text = &ct->text();
    if (text && !text->isEmpty()) {
      const qsizetype lf = text->indexOf(QLatin1Char('\n'));
      context.text += lf < 0 ? *text : text->left(lf);
      if (lf >= 0) context.collecting = false;
    }
  }
  if (DItemContainer* c = item->toItemContainer())
    for (DItem* child = c->child(); child; child = child->next()) collectSummary(summary, child, context, last);
  if (title) {
    appendEntry(summary, new DSEntry(title, context.text, ++context.counter), last);
    const int counter = context.counter;
    context = saved;
    context.counter = counter;
  }
}

void DUpdater::doIndex(DItem* item) {
  DIndex* index = item->toIndex();
  if (!index) return;
  if (!m_deferred) {
    m_queue.push_back(index);
    return;
  }
  destroyChildrenOf(index);
  DItem* start = indexUpdateStartAt(index);
  if (!start) return;
  int counter = 0;
  DItem* last = nullptr;
  collectIndex(index, start, counter, last);
  if (index->indexType() == DIndex::ALL)
    for (DItem* doc = start->next(); doc; doc = doc->next()) collectIndex(index, doc, counter, last);
}

void DUpdater::doSummary(DItem* item) {
  DSummary* summary = item->toSummary();
  if (!summary) return;
  if (!m_deferred) {
    m_queue.push_back(summary);
    return;
  }
  destroyChildrenOf(summary);
  DItem* start = indexUpdateStartAt(summary);
  DItem* last = nullptr;
  if (!start) {
    const char* text = summary->indexType() == DIndex::SECTION ? "Error: can't create summary: no SECTION\n"
                                                              : "Error: can't create summary: no DOCUMENT\n";
    appendEntry(summary, new DSEntry(nullptr, QCoreApplication::translate("DUpdater", text), 0), last);
    return;
  }
  SummaryContext context;
  collectSummary(summary, start, context, last);
  if (summary->indexType() == DIndex::ALL)
    for (DItem* doc = start->next(); doc; doc = doc->next()) collectSummary(summary, doc, context, last);
}
