// List: item pointers in a ring.
#include "samples/common/list.h"

List::List(int capacity) : m_items(capacity > 0 ? std::size_t(capacity) : 0, nullptr) {}

bool List::addItem(void* item) {
  // A full list refuses the item rather than writing past its array.
  if (isFull()) return false;
  m_items[std::size_t(m_count++)] = item;
  return true;
}

void List::removeCurrent() {
  if (m_current < 0 || m_current >= m_count) return;
  for (int i = m_current; i + 1 < m_count; ++i) m_items[std::size_t(i)] = m_items[std::size_t(i) + 1];
  m_items[std::size_t(--m_count)] = nullptr;
  if (m_current >= m_count) m_current = 0;
}

void* List::getCurrent() const {
  return item(m_current);
}

void* List::item(int index) const {
  return index >= 0 && index < m_count ? m_items[std::size_t(index)] : nullptr;
}

void List::goFirst() {
  m_current = 0;
}

void List::goLast() {
  m_current = m_count - 1;
}

void List::goNext() {
  m_current = m_current >= m_count - 1 ? 0 : m_current + 1;
}

void List::goPrevious() {
  m_current = m_current <= 0 ? m_count - 1 : m_current - 1;
}
