// List: a fixed number of untyped item pointers with a current index that
// walks them in a ring. The station keeps its connections in one, the phone
// its menu items.
#pragma once

#include <vector>

class List {
 public:
  // An empty list holding at most `capacity` items.
  explicit List(int capacity);

  // Stores the item after the last one; false when the list is full.
  bool addItem(void* item);
  // Removes the current item; the next one becomes current (the first after the last).
  void removeCurrent();
  // The item at the current index, or nullptr when there is none.
  void* getCurrent() const;
  // The item at an index, or nullptr outside the list.
  void* item(int index) const;
  // The current index becomes the first item's.
  void goFirst();
  // The current index becomes the last item's.
  void goLast();
  // The next item, the first after the last.
  void goNext();
  // The previous item, the last before the first.
  void goPrevious();
  int count() const { return m_count; }
  int capacity() const { return int(m_items.size()); }
  int currentIndex() const { return m_current; }
  bool isFull() const { return m_count == capacity(); }

 private:
  int m_count = 0;
  int m_current = 0;
  std::vector<void*> m_items;
};
