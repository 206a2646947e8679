// PhoneNumber: a digit buffer.
#include "samples/common/phonenumber.h"

#include <algorithm>
#include <cstring>

PhoneNumber::PhoneNumber(int limit) : m_limit(limit > 0 ? limit : 0), m_buffer(std::size_t(m_limit) + 1, '\0') {}

void PhoneNumber::clearNumber() {
  m_position = 0;
  std::fill(m_buffer.begin(), m_buffer.end(), '\0');
}

int PhoneNumber::addDigit(char digit) {
  if (isFull()) throw IsFull();
  if (m_position >= m_limit) return 0;
  m_buffer[std::size_t(m_position++)] = digit;
  return 1;
}

void PhoneNumber::removeDigit() {
  if (isEmpty()) throw IsEmpty();
  m_buffer[std::size_t(--m_position)] = '\0';
}

char PhoneNumber::operator[](int index) const {
  return index >= 0 && index < m_limit ? m_buffer[std::size_t(index)] : '\0';
}

PhoneNumber& PhoneNumber::operator=(const char* text) {
  // The buffer takes the text's length, so no text runs past it.
  std::size_t length = std::strlen(text);
  m_buffer.assign(length + 1, '\0');
  std::memcpy(m_buffer.data(), text, length);
  m_limit = int(length);
  m_position = 0;
  return *this;
}
