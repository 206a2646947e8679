// The metrics an element page shows: the element's own metrics, its V(g)
// statistics and the sums and maxima of statements and nesting.
#pragma once

#include <QMap>
#include <QString>

class QMetElement;

class QMetFilter {
public:
  // Selects at once: mode 1 (file view) or 2 (object view, complete-class figures); other modes select nothing.
  QMetFilter(QMetElement* element, int mode);
  // Metric key to value, ordered by key.
  const QMap<QString, float>& values() const { return m_values; }
  // True when the key ends in none of the statistic suffixes (_SUM ... _MEAN2).
  static bool isBaseMetricKey(const QString& key);

private:
  QMetElement* m_element;
  QMap<QString, float> m_values;
};
