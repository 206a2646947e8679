// The function table's order and the root page's charts: the column
// and direction of a sort, the sorted list of functions and the chart styles.
#pragma once

#include <QList>
#include <QString>

class QMetElement;
class DStyle;

// A column of the function table and a direction.
struct QMetSortSpec {
  // 0 name, 1 VG, 2 Statements, 3 NestedLevel, 4 EXTCOMPCALL, 5 EXTVARUSE.
  int key = 1;
  bool ascending = true;
};

// Function elements (not owned) sorted by one column.
class QMetSortedElementList : public QList<QMetElement*> {
public:
  // Empty, by V(g) descending.
  QMetSortedElementList() { m_order.ascending = false; }
  QMetSortedElementList(const QList<QMetElement*>& elements, const QMetSortSpec& order)
      : QList<QMetElement*>(elements), m_order(order) {}
  QMetSortSpec sortSpec() const { return m_order; }
  void setSortSpec(const QMetSortSpec& order) { m_order = order; }
  // A stable sort by compareItems.
  void sort();
  // Below 0 when a goes before b: the column's values (missing ones first when
  // ascending), equal values by qualified name, then by line.
  int compareItems(QMetElement* a, QMetElement* b) const;
  // The metric key of a column (empty for the name column and unknown ones).
  static QString columnKey(int key);

private:
  QMetSortSpec m_order;
};

// The sort command text of a direction and a column ("sort:1:0" ...).
QString metSortCommand(bool ascending, int key);
// Chart style n (taken modulo 10) of the ten styles "StyleCharts1" ... "StyleCharts10", made once per process.
DStyle* metChartStyle(int n);
