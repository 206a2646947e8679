// PhoneNumber: the digits of a number being dialled or called, and the
// exceptions the samples raise.
#pragma once

#include <string>
#include <vector>

// Raised by PhoneNumber::removeDigit on an empty number.
struct IsEmpty {};
// Raised by PhoneNumber::addDigit on a full number.
struct IsFull {};
// Raised when a connection's socket call fails: the socket error code.
struct LostConnection {
  int code;
};

class PhoneNumber {
 public:
  // An empty number of at most `limit` digits.
  explicit PhoneNumber(int limit);
  PhoneNumber(const PhoneNumber&) = delete;
  PhoneNumber& operator=(const PhoneNumber&) = delete;

  // Position 0, every digit cleared.
  void clearNumber();
  // Adds a digit: 1, or 0 when the number already holds `limit` digits.
  int addDigit(char digit);
  // Removes the last digit; raises IsEmpty when there is none.
  void removeDigit();
  // True past the limit (never, since addDigit stops at it).
  bool isFull() const { return m_position > m_limit; }
  bool isEmpty() const { return m_position == 0; }
  // The number of digits entered.
  int size() const { return m_position; }
  int limit() const { return m_limit; }
  // The byte at an index below the limit, else NUL.
  char operator[](int index) const;
  // Takes a whole text: the limit becomes its length, the position 0.
  PhoneNumber& operator=(const char* text);
  // The number as a text (up to its first NUL).
  const char* text() const { return m_buffer.data(); }

 private:
  int m_limit;
  int m_position = 0;
  std::vector<char> m_buffer;  // limit + 1 bytes, the last one always NUL
};
