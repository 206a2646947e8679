// The field syntax shared by the memory-profiling (.tmf) and the
// performance-profiling (.tzf) result files: hexadecimal numbers written
// least significant digit first, 64-bit values as "high,low", decimals and
// quoted strings with backslash escapes, read from one line in place.
#pragma once

#include <QString>

#include <cstdint>

// A position in one line of a result file.
class ProfCursor {
public:
  ProfCursor(const char* text, const char* end) : m_p(text), m_end(end) {}
  bool atEnd() const { return m_p >= m_end; }
  // The character here, 0 at the end.
  char peek() const { return atEnd() ? '\0' : *m_p; }
  void advance(int n = 1) { m_p = m_p + n < m_end ? m_p + n : m_end; }
  const char* position() const { return m_p; }
  void setPosition(const char* p) { m_p = p; }
  // Skips blanks (space, tab, carriage return, line feed).
  void skipBlanks();
  // The two characters of a record's opcode after blanks (0 for those missing).
  void readOpcode(char op[2]);
  // Nothing but blanks is left.
  bool onlyBlanksLeft() const;

  enum NumberStatus { NumberOk, BadNumber, NumberOverflow };
  // A number of up to 8 hexadecimal digits, least significant first; it ends
  // at the end, a comma or a blank (not consumed); no digit at all is 0.
  NumberStatus readNumber(uint32_t& value);
  // A number, optionally followed by a comma and the low half.
  NumberStatus readLongNumber(uint64_t& value);
  // A number, any one character, a number: the second one.
  NumberStatus readSkippedPair(uint32_t& value);
  // Decimal digits up to the end or a blank; false for another character,
  // no digit at all, or a value past 32 bits.
  bool readDecimal(uint32_t& value);
  // A quoted string and the character after it. Absent (no quote here): the
  // null text, nothing consumed. Without its closing quote: the null text,
  // nothing consumed, and `unclosed` set.
  QString readString(bool* unclosed = nullptr);

private:
  const char* m_p;
  const char* m_end;
};

// The message of a number that failed, translated in `context` ("bad
// number", "number overflow"); the null text when it did not fail.
QString profNumberMessage(ProfCursor::NumberStatus status, const char* context);

// The number fields of a reader's records: a number that fails is reported
// through the reader, in its translation context.
class ProfFieldReader {
public:
  virtual ~ProfFieldReader() = default;

protected:
  explicit ProfFieldReader(const char* context) : m_context(context) {}
  // Reports a problem at the line being read.
  virtual void reportFieldError(const QString& text) const = 0;
  // Each reads its field after blanks; false, reported, when it fails.
  bool readNumber(ProfCursor& c, uint32_t& value) const;
  bool readLong(ProfCursor& c, uint64_t& value) const;
  bool readPair(ProfCursor& c, uint32_t& value) const;

private:
  bool checked(ProfCursor::NumberStatus status) const;
  const char* m_context;
};

// A blank: space, tab, carriage return or line feed.
inline bool profIsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
