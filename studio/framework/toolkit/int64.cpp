// Unsigned 64-bit conversions.
#include "toolkit/int64.h"

quint64 Int64::toUInt64(const QString& text, bool* ok) {
  quint64 value = 0;
  qsizetype i = 0;
  for (; i < text.size(); ++i) {
    const int digit = text[i].digitValue();
    if (digit < 0) break;
    value = value * 10 + quint64(digit);
  }
  if (ok) *ok = i == text.size() || i > 0;
  return value;
}

quint64 Int64::toUInt64Hex(const QString& text, bool* ok) {
  quint64 value = 0;
  int digits = 0;
  for (qsizetype i = 0; i < text.size() && digits < 16; ++i, ++digits) {
    const char16_t c = text[i].unicode();
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      break;
    value = value * 16 + quint64(d);
  }
  if (ok) *ok = digits > 0;
  return value;
}

QString Int64::toString(quint64 value) {
  return QString::number(value);
}

double Int64::toDouble(quint64 value) {
  return double(value >> 32) * 4294967296.0 + double(value & 0xFFFFFFFFu);
}
