// The curve table reader.
#include "qdkvxfile.h"

#include <QFile>
#include <QStringView>

#include <climits>
#include <cmath>

QDKVXValue* QDKVXColumn::append(float value) {
  QDKVXValue& entry = m_values.emplace_back();
  entry.value = value;
  if (m_last) m_last->next = &entry;
  else m_first = &entry;
  m_last = &entry;
  ++m_count;
  return &entry;
}

void QDKVXColumn::update() {
  m_minimum = m_maximum = nullptr;
  for (QDKVXValue* v = m_first; v; v = v->next) {
    if (!m_minimum || m_minimum->invalid || (!v->invalid && v->value < m_minimum->value)) m_minimum = v;
    if (!m_maximum || m_maximum->invalid || (!v->invalid && v->value > m_maximum->value)) m_maximum = v;
  }
}

QDKVXColumn* QDKVXFile::takeColumn(int index) {
  if (index < 0 || index >= columnCount()) return nullptr;
  return m_columns[size_t(index)].release();
}

QDKVXColumn* QDKVXFile::column(int index) const {
  if (index < 0 || index >= columnCount()) return nullptr;
  return m_columns[size_t(index)].get();
}

namespace {

// The digit value of a character of the Unicode decimal digits, else -1.
int decimalDigit(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  return c.category() == QChar::Number_DecimalDigit ? c.digitValue() : -1;
}

float parseCell(QStringView cell) {
  cell = cell.trimmed();
  const qsizetype n = cell.size();
  qsizetype i = 0;
  bool negative = false;
  if (i < n && (cell[i] == u'-' || cell[i] == u'+')) negative = cell[i++] == u'-';
  // Each step is stored as a float, so every product and sum is rounded.
  float value = 0.0f;
  for (int d; i < n && (d = decimalDigit(cell[i])) >= 0; ++i) {
    value = value * 10.0f;
    value = value + float(d);
  }
  if (i < n && (cell[i] == u'.' || cell[i] == u',')) {
    ++i;
    float weight = 0.1f;
    for (int d; i < n && (d = decimalDigit(cell[i])) >= 0; ++i) {
      const float part = float(d) * weight;
      value = part + value;
      weight = weight * 0.1f;
    }
  }
  if (i < n && (cell[i] == u'e' || cell[i] == u'E')) {
    ++i;
    bool down = false;
    if (i < n && (cell[i] == u'-' || cell[i] == u'+')) down = cell[i++] == u'-';
    // The count saturates: a value reaches 0 or infinity long before.
    long long count = 0;
    for (int d; i < n && (d = decimalDigit(cell[i])) >= 0; ++i) count = std::min<long long>(count * 10 + d, INT_MAX);
    // 0 and infinity stay what they are, so the loop may stop there with the same result.
    for (long long k = 0; k < count && value != 0.0f && !std::isinf(value); ++k) value = down ? value * 0.1f : value * 10.0f;
  }
  return value * (negative ? -1.0f : 1.0f);
}

}  // namespace

float QDKVXFile::cellValue(const QString& cell) { return parseCell(cell); }

bool QDKVXFile::read(const QString& fileName) {
  clear();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  auto nextLine = [&file](QString& line) {
    if (file.atEnd()) return false;
    QByteArray bytes = file.readLine();
    if (bytes.endsWith('\n')) bytes.chop(1);
    if (bytes.endsWith('\r')) bytes.chop(1);
    line = QString::fromUtf8(bytes);
    return true;
  };
  QString line;
  if (!nextLine(line) || line.isEmpty()) return true;
  // A header ending with a tab announces a last column with an empty name.
  for (QStringView name : QStringView(line).split(u'\t')) m_columns.push_back(std::make_unique<QDKVXColumn>(name.toString()));
  const int count = columnCount();
  while (nextLine(line)) {
    if (line.isEmpty()) continue;
    const QStringView row(line);
    int index = 0;
    qsizetype start = 0;
    while (index < count) {
      const qsizetype tab = row.indexOf(u'\t', start);
      const QStringView cell = row.mid(start, tab < 0 ? row.size() - start : tab - start);
      // An empty cell gives no value; the text after the last tab is a cell only when not empty.
      if (!cell.isEmpty()) m_columns[size_t(index)]->append(parseCell(cell));
      if (tab < 0) break;
      ++index;
      start = tab + 1;
    }
  }
  for (auto& column : m_columns) column->update();
  return true;
}
