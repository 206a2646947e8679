// Containers of the trace database: a circular doubly linked list whose
// items keep their node (so that they leave it without a search), its
// iterator, and a chained hash table keyed by 32-bit numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One node of a TDFList: the item and its neighbours.
template <typename T>
class TDFListIterator;

template <typename T>
struct TDFListNode {
  T* item;
  TDFListNode* next;
  TDFListNode* prev;
};

// A circular doubly linked list of pointers; the head's previous node is the
// last node. The list owns its nodes, never its items.
template <typename T>
class TDFList {
public:
  using Node = TDFListNode<T>;

  TDFList() = default;
  ~TDFList() { clear(); }
  TDFList(const TDFList&) = delete;
  TDFList& operator=(const TDFList&) = delete;

  Node* head() const { return m_head; }
  Node* lastNode() const { return m_head ? m_head->prev : nullptr; }
  int count() const { return m_count; }
  bool isEmpty() const { return m_count == 0; }
  T* first() const { return m_head ? m_head->item : nullptr; }
  T* last() const { return m_head ? m_head->prev->item : nullptr; }
  // The item at a 0-based index (a walk); null out of range.
  T* at(int index) const {
    if (index < 0 || index >= m_count) return nullptr;
    Node* n = m_head;
    while (index--) n = n->next;
    return n->item;
  }

  // Inserts at the end and returns the new node.
  Node* append(T* item) {
    Node* n = new Node{item, nullptr, nullptr};
    link(n, m_head);
    if (!m_head) m_head = n;
    return n;
  }
  // Inserts before `before`; the new node becomes the head when `before` was it.
  Node* insertBefore(T* item, Node* before) {
    if (!before) return append(item);
    Node* n = new Node{item, nullptr, nullptr};
    link(n, before);
    if (before == m_head) m_head = n;
    return n;
  }
  // Unlinks the last node and returns its item (null when empty).
  T* takeLast() {
    if (!m_head) return nullptr;
    Node* n = m_head->prev;
    T* item = n->item;
    unlink(n);
    return item;
  }
  // Unlinks a node of this list and deletes it.
  void unlink(Node* n) {
    if (!n) return;
    if (n->next == n) {
      m_head = nullptr;
    } else {
      n->prev->next = n->next;
      n->next->prev = n->prev;
      if (n == m_head) m_head = n->next;
    }
    --m_count;
    delete n;
  }
  // Unlinks the node under the iterator and moves the iterator on; false
  // when the list is empty. An item that keeps its node must forget it.
  bool remove(TDFListIterator<T>& it);
  // Deletes every node; the items stay.
  void clear() {
    Node* n = m_head;
    for (int i = 0; i < m_count; ++i) {
      Node* next = n->next;
      delete n;
      n = next;
    }
    m_head = nullptr;
    m_count = 0;
  }
  // Deletes every item, then every node.
  void deleteAll() {
    Node* n = m_head;
    for (int i = 0; i < m_count; ++i, n = n->next) delete n->item;
    clear();
  }
  // Range-for over the items, first to last.
  class iterator {
  public:
    iterator(Node* n, int left) : m_node(n), m_left(left) {}
    T* operator*() const { return m_node->item; }
    iterator& operator++() {
      m_node = m_node->next;
      --m_left;
      return *this;
    }
    bool operator!=(const iterator& o) const { return m_left != o.m_left; }

  private:
    Node* m_node;
    int m_left;
  };
  iterator begin() const { return iterator(m_head, m_count); }
  iterator end() const { return iterator(m_head, 0); }

private:
  void link(Node* n, Node* before) {
    if (!before) {
      n->next = n->prev = n;
    } else {
      n->next = before;
      n->prev = before->prev;
      before->prev->next = n;
      before->prev = n;
    }
    ++m_count;
  }

  Node* m_head = nullptr;
  int m_count = 0;
};

// Walks a TDFList forwards or backwards; at end once it comes back to the head.
template <typename T>
class TDFListIterator {
public:
  using Node = TDFListNode<T>;
  explicit TDFListIterator(const TDFList<T>& list)
      : m_list(&list), m_current(list.head()), m_head(list.head()), m_atEnd(list.head() == nullptr) {}
  // Starts on the last node instead of the first.
  void toLast() {
    m_head = m_list->head();
    m_current = m_list->lastNode();
    m_atEnd = m_current == nullptr;
  }
  // Starts on a given node of the list (the first for null).
  void toNode(Node* node) {
    m_head = m_list->head();
    m_current = node ? node : m_head;
    m_atEnd = m_current == nullptr;
  }
  bool atEnd() const { return m_atEnd; }
  T* current() const { return m_atEnd ? nullptr : m_current->item; }
  Node* currentNode() const { return m_atEnd ? nullptr : m_current; }
  void next() {
    if (m_atEnd) return;
    m_current = m_current->next;
    if (m_current == m_head) m_atEnd = true;
  }
  void prev() {
    if (m_atEnd) return;
    if (m_current == m_head) {
      m_atEnd = true;
      return;
    }
    m_current = m_current->prev;
  }

private:
  friend class TDFList<T>;
  const TDFList<T>* m_list;
  Node* m_current;
  Node* m_head;
  bool m_atEnd;
};

template <typename T>
bool TDFList<T>::remove(TDFListIterator<T>& it) {
  if (!m_head) return false;
  if (it.m_atEnd || !it.m_current) return true;
  Node* gone = it.m_current;
  Node* next = gone->next;
  const bool wasHead = gone == m_head;
  unlink(gone);
  it.m_head = m_head;
  if (!m_head) {
    it.m_current = nullptr;
    it.m_atEnd = true;
  } else {
    it.m_current = next;
    // Coming back to the head (the removed node was the last) ends the walk.
    it.m_atEnd = !wasHead && next == m_head;
  }
  return true;
}

// One entry of a TDFHashTable.
template <typename T>
struct TDFHashEntry {
  T* item;
  uint32_t key;
  TDFHashEntry* next;
  TDFHashEntry* prev;
};

// A fixed number of buckets, each a chain; an item goes to bucket key modulo
// the bucket count, at the head of its chain, so the newest item of a key is
// found first. The table owns its entries, never its items.
template <typename T>
class TDFHashTable {
public:
  using Entry = TDFHashEntry<T>;

  explicit TDFHashTable(int buckets) : m_buckets(static_cast<std::size_t>(buckets), nullptr) {}
  ~TDFHashTable() { clear(); }
  TDFHashTable(const TDFHashTable&) = delete;
  TDFHashTable& operator=(const TDFHashTable&) = delete;

  int bucketCount() const { return static_cast<int>(m_buckets.size()); }
  int count() const { return m_count; }
  Entry* bucket(int index) const { return m_buckets[static_cast<std::size_t>(index)]; }

  // Inserts the item under `key`; `alreadyPresent` tells whether this very
  // item was in the table under that key.
  Entry* insert(uint32_t key, T* item, bool* alreadyPresent = nullptr) {
    Entry*& head = m_buckets[key % m_buckets.size()];
    if (alreadyPresent) {
      *alreadyPresent = false;
      for (Entry* e = head; e; e = e->next)
        if (e->item == item && e->key == key) *alreadyPresent = true;
    }
    Entry* e = new Entry{item, key, head, nullptr};
    if (head) head->prev = e;
    head = e;
    ++m_count;
    return e;
  }
  // The newest item under `key`, or null.
  T* find(uint32_t key) const {
    for (Entry* e = m_buckets[key % m_buckets.size()]; e; e = e->next)
      if (e->key == key) return e->item;
    return nullptr;
  }
  // The newest entry under `key`, or null.
  Entry* findEntry(uint32_t key) const {
    for (Entry* e = m_buckets[key % m_buckets.size()]; e; e = e->next)
      if (e->key == key) return e;
    return nullptr;
  }
  // Unlinks and deletes one entry of this table.
  void remove(Entry* e) {
    if (!e) return;
    if (e->prev)
      e->prev->next = e->next;
    else
      m_buckets[e->key % m_buckets.size()] = e->next;
    if (e->next) e->next->prev = e->prev;
    --m_count;
    delete e;
  }
  // Deletes every entry; the items stay.
  void clear() {
    for (Entry*& head : m_buckets) {
      while (head) {
        Entry* next = head->next;
        delete head;
        head = next;
      }
    }
    m_count = 0;
  }

private:
  std::vector<Entry*> m_buckets;
  int m_count = 0;
};

// Visits every entry of a TDFHashTable, bucket after bucket.
template <typename T>
class TDFHashIterator {
public:
  explicit TDFHashIterator(const TDFHashTable<T>& table) : m_table(&table) {
    m_entry = nullptr;
    m_bucket = -1;
    advanceBucket();
  }
  bool atEnd() const { return m_entry == nullptr; }
  T* current() const { return m_entry ? m_entry->item : nullptr; }
  uint32_t key() const { return m_entry ? m_entry->key : 0; }
  void next() {
    if (!m_entry) return;
    m_entry = m_entry->next;
    if (!m_entry) advanceBucket();
  }

private:
  void advanceBucket() {
    while (!m_entry && ++m_bucket < m_table->bucketCount()) m_entry = m_table->bucket(m_bucket);
  }
  const TDFHashTable<T>* m_table;
  TDFHashEntry<T>* m_entry;
  int m_bucket;
};
