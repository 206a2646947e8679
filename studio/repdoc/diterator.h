// The one way to walk a report document (DIterator), the checker of item
// placement (DChecker) and the updater that numbers a built or read
// document (DUpdater).
#pragma once

#include "ditem.h"

#include <vector>

class QDIProgressMonitor;
class DColor;
class DFont;
class DStyle;

// Walks the tables and documents, dispatching each item by its kind.
class DIterator {
public:
  explicit DIterator(QDIProgressMonitor* monitor = nullptr);
  virtual ~DIterator() = default;
  DIterator(const DIterator&) = default;
  DIterator& operator=(const DIterator&) = default;

  void setProgressMonitor(QDIProgressMonitor* monitor) { m_monitor = monitor; }
  QDIProgressMonitor* progressMonitor() const { return m_monitor; }

  // The tables, then the chain of documents.
  virtual void doAll(DDocument* first);
  // One item, by its kind.
  virtual void doItem(DItem* item);
  // An item and its following siblings.
  virtual void doItemList(DItem* first);
  // The children of a container.
  virtual void doItemChildren(DItem* container);
  virtual void doColors();
  virtual void doFonts();
  virtual void doStyles();
  virtual void doTables();

protected:
  // True when the monitor says the walk was cancelled.
  bool cancelled() const;

  virtual void doDocument(DItem* item) { doItemChildren(item); }
  virtual void doSection(DItem* item) { doItemChildren(item); }
  virtual void doTitle(DItem* item) { doItemChildren(item); }
  virtual void doHeader(DItem* item) { doItemChildren(item); }
  virtual void doFooter(DItem* item) { doItemChildren(item); }
  virtual void doPageBreak(DItem*) {}
  virtual void doParagraph(DItem* item) { doItemChildren(item); }
  virtual void doText(DItem*) {}
  virtual void doImage(DItem*) {}
  virtual void doList(DItem* item) { doItemChildren(item); }
  virtual void doLink(DItem* item) { doItemChildren(item); }
  virtual void doTag(DItem*) {}
  virtual void doTable(DItem* item) { doItemChildren(item); }
  virtual void doRow(DItem* item) { doItemChildren(item); }
  virtual void doCell(DItem* item) { doItemChildren(item); }
  virtual void doCellText(DItem*) {}
  virtual void doTagPointer(DItem*) {}
  virtual void doPopupLink(DItem* item) { doItemChildren(item); }
  virtual void doPopup(DItem* item) { doItemChildren(item); }
  virtual void doSummary(DItem*) {}
  virtual void doSEntry(DItem*) {}
  virtual void doIndex(DItem*) {}
  virtual void doIEntry(DItem*) {}
  virtual void doGraphic(DItem* item) { doItemChildren(item); }
  virtual void doAxis(DItem*) {}
  virtual void doCurve(DItem* item) { doItemChildren(item); }
  virtual void doPoint(DItem*) {}
  virtual void do___(DItem*) {}
  virtual void doColor(DColor*) {}
  virtual void doFont(DFont*) {}
  virtual void doStyle(DStyle*) {}

  // Calls the do-method of the item's kind.
  void dispatch(DItem* item);

private:
  template <typename T>
  void visitTable(const QList<T*>& list, void (DIterator::*visit)(T*));

  QDIProgressMonitor* m_monitor;
};

// Counts the items placed under a parent kind that may not hold them.
class DChecker : public DIterator {
public:
  DChecker() = default;
  int errors() const { return m_errors; }
  void resetErrors() { m_errors = 0; }
  void doItemChildren(DItem* container) override;
  // Called for every misplaced item; counts it.
  virtual void errorMisplacedChild(DItem* item);

  // TEXT, IMAGE, DATA and GRAPHIC.
  static bool isSimpleItem(int type);
  // The simple items and the inline kinds a paragraph holds.
  static bool isParagraphItem(int type);
  // Whether an item of kind `child` may stand in one of kind `parent`.
  static bool maybeChildOf(int parent, int child);

private:
  int m_errors = 0;
};

// Sets parent links, numbers titles, rows and cells, computes table sizes
// and axis ranges, and fills indexes and summaries.
class DUpdater : public DIterator {
public:
  // Deepest title level kept; deeper titles count as this level.
  static constexpr int MaxTitleLevel = 254;
  // Column slots of a table row.
  static constexpr int RowSlots = 100;

  DUpdater();
  ~DUpdater() override;
  void doItem(DItem* item) override;
  void doItemChildren(DItem* container) override;

protected:
  void doDocument(DItem* item) override;
  void doTitle(DItem* item) override;
  void doTable(DItem* item) override;
  void doRow(DItem* item) override;
  void doCell(DItem* item) override;
  void doCellText(DItem* item) override;
  void doSummary(DItem* item) override;
  void doIndex(DItem* item) override;
  void doAxis(DItem* item) override;
  void doPoint(DItem* item) override;

  void updateCell(DCell* cell);
  // The item an index or summary collects from; null when none.
  DItem* indexUpdateStartAt(DIndex* index);
  void destroyChildrenOf(DItemContainer* container);
  void swapChildrenOf(DItemContainer* container);

private:
  struct RowSlotsArray;
  struct TableContext;
  struct SummaryContext;
  void collectIndex(DIndex* index, DItem* item, int& counter, DItem*& last);
  void collectSummary(DSummary* summary, DItem* item, SummaryContext& context, DItem*& last);
  void appendEntry(DIndex* index, DItem* entry, DItem*& last);

  bool m_deferred = false;
  DTitle* m_titles[MaxTitleLevel + 1] = {};
  int m_level = -1;
  DItemContainer* m_container = nullptr;
  std::vector<DIndex*> m_queue;
  int m_depth = 0;
  TableContext* m_table = nullptr;
};
