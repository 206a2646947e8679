// The metric selection of an element page.
#include "qmetfilter.h"

#include "metrics/qmetmodel.h"

#include <QStringList>

QMetFilter::QMetFilter(QMetElement* element, int mode) : m_element(element) {
  if (!element || element->type() == QLatin1String("ROOT") || (mode != 1 && mode != 2)) return;
  static const QStringList firstOrder{QStringLiteral("Statements_MAX"), QStringLiteral("Statements_SUM"),
                                      QStringLiteral("NestedLevel_MAX"), QStringLiteral("NestedLevel_SUM")};
  static const QStringList secondOrder{QStringLiteral("Statements_SUM2"), QStringLiteral("Statements_MAX2"),
                                       QStringLiteral("NestedLevel_SUM2"), QStringLiteral("NestedLevel_MAX2")};
  for (auto it = element->childMetrics().cbegin(); it != element->childMetrics().cend(); ++it) {
    if (!it.value()) continue;
    const QString& key = it.key();
    if (isBaseMetricKey(key) ||
        (mode == 1 && (key.startsWith(QLatin1String("VG")) || firstOrder.contains(key))))
      m_values.insert(key, it.value()->value());
  }
  if (mode != 2) return;
  for (auto it = element->childMetrics2().cbegin(); it != element->childMetrics2().cend(); ++it) {
    if (!it.value()) continue;
    const QString& key = it.key();
    if (isBaseMetricKey(key) || key.startsWith(QLatin1String("VG")) || secondOrder.contains(key))
      m_values.insert(key, it.value()->value());
  }
}

bool QMetFilter::isBaseMetricKey(const QString& key) {
  static const char* const suffixes[] = {"_SUM", "_MAX", "_STD", "_MEAN", "_SUM2", "_MAX2", "_STD2", "_MEAN2"};
  for (const char* suffix : suffixes)
    if (key.endsWith(QLatin1String(suffix))) return false;
  return true;
}
