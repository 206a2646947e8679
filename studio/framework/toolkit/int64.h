// Conversions of unsigned 64-bit numbers (sizes, counters, addresses) to and
// from text.
#pragma once

#include <QString>
#include <QtGlobal>

class Int64 {
public:
  // Decimal digits from the start of the text, wrapping modulo 2^64; `ok` is
  // false only when the first character is not a digit.
  static quint64 toUInt64(const QString& text, bool* ok = nullptr);
  // At most 16 hexadecimal digits from the start; `ok` when at least one was read.
  static quint64 toUInt64Hex(const QString& text, bool* ok = nullptr);
  // The decimal form.
  static QString toString(quint64 value);
  // The value as a double.
  static double toDouble(quint64 value);
};
