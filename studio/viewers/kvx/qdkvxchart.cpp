// Axis steps of the curve viewer's charts.
#include "qdkvxchart.h"

#include "repdoc/ditem.h"

#include <cfloat>
#include <cmath>

float kvxNiceValue(float x) {
  if (std::isnan(x)) return 1.0f;
  x = std::fabs(x);
  if (std::isinf(x)) x = FLT_MAX;
  // The factors are single-precision; the products compared are not rounded.
  const double tenth = 0.1f;
  if (x == 0.0f) return 1.0f;
  if (x < 0.1f) {
    float m = 1.0f, v = x;
    while (v < 10.0f) {
      m = float(m * tenth);
      v = v * 10.0f;
    }
    const double t = 10.0 * std::trunc(double(v) / 10.0);
    return float(double(v) - t < 5.0 ? m * t : m * (t + 10.0));
  }
  if (x <= 1.0f) {
    const double ten = 10.0 * double(x);
    const double n = std::trunc(ten);
    return float(ten - n < 0.5 ? n * tenth : (n + 1.0) * tenth);
  }
  if (x <= 5.0f) {
    const double n = std::trunc(double(x));
    const double f = double(x) - n;
    return float(f < 0.25 ? n : f < 0.75 ? n + 0.5 : n + 1.0);
  }
  if (x <= 10.0f) {
    const double n = std::trunc(double(x));
    return float(double(x) - n < 0.5 ? n : n + 1.0);
  }
  if (x <= 100.0f) {
    const double t = 10.0 * std::trunc(double(x) / 10.0);
    const double d = double(x) - t;
    if (x <= 50.0f) return float(d < 2.5 ? t : d < 7.5 ? t + 5.0 : t + 10.0);
    return float(d < 5.0 ? t : t + 10.0);
  }
  float m = 1.0f, v = x;
  do {
    m = m * 10.0f;
    v = float(v * tenth);
  } while (v > 100.0f);
  const double n = std::trunc(double(v));
  return float(double(v) - n < 0.5 ? m * n : m * (n + 1.0));
}

void kvxAxisSetup(DAxis* axis, int which, bool timeAxis, const QDKVXSettings& settings) {
  if (!axis || which < 0 || which > 2) return;
  if (settings.automaticScale) {
    if (!axis->hasProperty(DAxis::LOW) || !axis->hasProperty(DAxis::HIGH)) return;
    const float low = axis->property(DAxis::LOW);
    const float high = axis->property(DAxis::HIGH);
    if (timeAxis) {
      const float n = std::trunc(kvxNiceValue(high) * 0.25f + 0.8f);
      axis->setProperty(DAxis::LINES, n);
      axis->setProperty(DAxis::UNITS, n);
      axis->setProperty(DAxis::DOTS, n * 0.25f);
    } else {
      const float range = high - low;
      const float step = kvxNiceValue(std::fabs(range * 0.25f));
      axis->setProperty(DAxis::LINES, step);
      axis->setProperty(DAxis::UNITS, step);
      axis->setProperty(DAxis::DOTS, kvxNiceValue(std::fabs(range * 0.1f)));
    }
    return;
  }
  if (settings.showLines[which]) axis->setProperty(DAxis::LINES, settings.lineStep[which]);
  if (settings.showUnits[which]) axis->setProperty(DAxis::UNITS, settings.unitStep[which]);
  if (settings.showDots[which]) axis->setProperty(DAxis::DOTS, settings.dotStep[which]);
}
