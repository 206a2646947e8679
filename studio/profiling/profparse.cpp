// Reading the fields of .tmf and .tzf records.
#include "profparse.h"

#include <QCoreApplication>

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void ProfCursor::skipBlanks() {
  while (!atEnd() && profIsBlank(*m_p)) ++m_p;
}

void ProfCursor::readOpcode(char op[2]) {
  skipBlanks();
  op[0] = peek();
  advance();
  op[1] = op[0] ? peek() : '\0';
  advance();
}

bool ProfCursor::onlyBlanksLeft() const {
  for (const char* p = m_p; p < m_end; ++p)
    if (!profIsBlank(*p)) return false;
  return true;
}

ProfCursor::NumberStatus ProfCursor::readNumber(uint32_t& value) {
  value = 0;
  int digits = 0;
  while (!atEnd()) {
    char c = *m_p;
    if (c == ',' || profIsBlank(c)) break;
    int v = hexValue(c);
    if (v < 0) return BadNumber;
    if (digits == 8) return NumberOverflow;
    value |= static_cast<uint32_t>(v) << (4 * digits);
    ++digits;
    ++m_p;
  }
  return NumberOk;
}

ProfCursor::NumberStatus ProfCursor::readLongNumber(uint64_t& value) {
  uint32_t high = 0, low = 0;
  NumberStatus s = readNumber(high);
  if (s != NumberOk) return s;
  if (peek() != ',') {
    value = high;
    return NumberOk;
  }
  advance();
  s = readNumber(low);
  if (s != NumberOk) return s;
  value = (static_cast<uint64_t>(high) << 32) | low;
  return NumberOk;
}

ProfCursor::NumberStatus ProfCursor::readSkippedPair(uint32_t& value) {
  uint32_t first = 0;
  NumberStatus s = readNumber(first);
  if (s != NumberOk) return s;
  if (atEnd()) {
    value = first;
    return NumberOk;
  }
  advance();
  return readNumber(value);
}

bool ProfCursor::readDecimal(uint32_t& value) {
  uint64_t v = 0;
  int digits = 0;
  while (!atEnd() && !profIsBlank(*m_p)) {
    char c = *m_p;
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
    if (v > 0xFFFFFFFFull) return false;
    ++digits;
    ++m_p;
  }
  if (!digits) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

QString ProfCursor::readString(bool* unclosed) {
  if (unclosed) *unclosed = false;
  if (peek() != '"') return QString();
  QByteArray bytes;
  const char* p = m_p + 1;
  while (p < m_end && *p != '"') {
    if (*p == '\\' && p + 1 < m_end) ++p;
    bytes.append(*p);
    ++p;
  }
  if (p >= m_end) {
    if (unclosed) *unclosed = true;
    return QString();
  }
  // The closing quote and the separator after it.
  m_p = p + 1;
  advance();
  QString text = QString::fromLocal8Bit(bytes);
  // An empty string is a text, not the null text.
  if (text.isNull()) text = QStringLiteral("");
  return text;
}

QString profNumberMessage(ProfCursor::NumberStatus status, const char* context) {
  switch (status) {
    case ProfCursor::BadNumber: return QCoreApplication::translate(context, "bad number");
    case ProfCursor::NumberOverflow: return QCoreApplication::translate(context, "number overflow");
    default: return QString();
  }
}

bool ProfFieldReader::checked(ProfCursor::NumberStatus status) const {
  const QString message = profNumberMessage(status, m_context);
  if (!message.isNull()) reportFieldError(message);
  return message.isNull();
}

bool ProfFieldReader::readNumber(ProfCursor& c, uint32_t& value) const {
  c.skipBlanks();
  return checked(c.readNumber(value));
}

bool ProfFieldReader::readLong(ProfCursor& c, uint64_t& value) const {
  c.skipBlanks();
  return checked(c.readLongNumber(value));
}

bool ProfFieldReader::readPair(ProfCursor& c, uint32_t& value) const {
  c.skipBlanks();
  return checked(c.readSkippedPair(value));
}
