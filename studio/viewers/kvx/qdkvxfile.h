// Curve table files (.kvx): a header line of tab-separated column names, then
// one line of tab-separated values per iteration. The reader turns a file into
// named columns of single-precision values with their extremes; it needs no
// widgets, so tools and tests read files without a display.
#pragma once

#include <QString>

#include <deque>
#include <memory>
#include <vector>

// One value of a column, chained in file order.
struct QDKVXValue {
  float value = 0.0f;
  QDKVXValue* next = nullptr;
  // Left out of the extremes when set; the reader never sets it.
  bool invalid = false;
};

// One column: its header text and its values in file order.
class QDKVXColumn {
public:
  explicit QDKVXColumn(const QString& name) : m_name(name) {}
  QDKVXColumn(const QDKVXColumn&) = delete;
  QDKVXColumn& operator=(const QDKVXColumn&) = delete;

  // The header text exactly as read (may be empty).
  const QString& name() const { return m_name; }
  int count() const { return m_count; }
  QDKVXValue* first() const { return m_first; }
  QDKVXValue* last() const { return m_last; }
  // The entries holding the smallest and largest value; null while empty.
  QDKVXValue* minimum() const { return m_minimum; }
  QDKVXValue* maximum() const { return m_maximum; }
  // Adds a new entry with that value at the end and returns it.
  QDKVXValue* append(float value);
  // Recomputes the extremes (ties keep the earliest entry).
  void update();

private:
  QString m_name;
  int m_count = 0;
  // Entries live in blocks owned by the column: pointers stay valid as it grows.
  std::deque<QDKVXValue> m_values;
  QDKVXValue* m_first = nullptr;
  QDKVXValue* m_last = nullptr;
  QDKVXValue* m_minimum = nullptr;
  QDKVXValue* m_maximum = nullptr;
};

// The table read from one file.
class QDKVXFile {
public:
  QDKVXFile() = default;
  QDKVXFile(const QDKVXFile&) = delete;
  QDKVXFile& operator=(const QDKVXFile&) = delete;

  // Reads a file in place of the table held; false only when it cannot be opened.
  bool read(const QString& fileName);
  // The number of columns the header of the last file announced.
  int columnCount() const { return int(m_columns.size()); }
  // Hands the column over to the caller; null out of range or when already taken.
  QDKVXColumn* takeColumn(int index);
  // The column still held at that index, or null.
  QDKVXColumn* column(int index) const;
  // Frees every column; the count becomes 0.
  void clear() { m_columns.clear(); }

  // The value of one cell (trimmed; sign, digits, '.' or ',' fraction,
  // exponent), computed step by step in single precision.
  static float cellValue(const QString& cell);

private:
  std::vector<std::unique_ptr<QDKVXColumn>> m_columns;
};
