// The function table's order and the chart styles.
#include "qmetrootdisplay.h"

#include "metrics/qmetmodel.h"
#include "repdoc/ditem.h"

#include <algorithm>
#include <cstring>
#include <cmath>

namespace {

const int kChartColors[10][3] = {{153, 153, 255}, {153, 51, 102}, {255, 255, 204}, {204, 255, 255}, {255, 128, 128},
                                 {0, 102, 204},   {102, 0, 102},  {204, 204, 255}, {255, 51, 204},  {84, 204, 51}};

// The value of a column, or false when the element lacks it (or it is no number).
bool columnValue(QMetElement* element, const QString& key, double& value) {
  QMetMetric* metric = element ? element->metric(key) : nullptr;
  if (!metric || std::isnan(metric->value())) return false;
  value = metric->value();
  return true;
}

}  // namespace

QString QMetSortedElementList::columnKey(int key) {
  static const char* const keys[] = {"", "VG", "Statements", "NestedLevel", "EXTCOMPCALL", "EXTVARUSE"};
  return key >= 0 && key < 6 ? QLatin1String(keys[key]) : QString();
}

// A total order: values compared as they are (no truncation), elements lacking
// the value before all others, ties broken by name and line, so std::stable_sort
// gets a strict weak ordering and equal rows keep a fixed order.
int QMetSortedElementList::compareItems(QMetElement* a, QMetElement* b) const {
  int r = 0;
  const QString key = columnKey(m_order.key);
  if (!key.isEmpty()) {
    double va = 0, vb = 0;
    const bool ha = columnValue(a, key, va), hb = columnValue(b, key, vb);
    r = ha != hb ? (ha ? 1 : -1) : (ha && va != vb ? (va < vb ? -1 : 1) : 0);
  }
  if (r == 0) {
    const QByteArray na = a ? a->qualifiedName().toLocal8Bit() : QByteArray();
    const QByteArray nb = b ? b->qualifiedName().toLocal8Bit() : QByteArray();
    const int c = std::strcmp(na.constData(), nb.constData());
    r = c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  if (r == 0 && a && b) {
    const int la = a->line().toInt(), lb = b->line().toInt();
    r = la < lb ? -1 : la > lb ? 1 : 0;
  }
  return m_order.ascending ? r : -r;
}

void QMetSortedElementList::sort() {
  std::stable_sort(begin(), end(), [this](QMetElement* a, QMetElement* b) { return compareItems(a, b) < 0; });
}

QString metSortCommand(bool ascending, int key) {
  return QStringLiteral("sort:%1:%2").arg(ascending ? 1 : 0).arg(key);
}

DStyle* metChartStyle(int n) {
  static QList<DStyle*> styles = [] {
    QList<DStyle*> made;
    for (int i = 0; i < 10; ++i)
      made.append(new DStyle(QStringLiteral("StyleCharts%1").arg(i + 1), nullptr, nullptr,
                             DColor::getColor(kChartColors[i][0], kChartColors[i][1], kChartColors[i][2]), true));
    return made;
  }();
  return styles[((n % 10) + 10) % 10];
}
