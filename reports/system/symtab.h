// The record lists of the report generator: one RecSymbol per line of a
// test description or result file, in a doubly linked list with a cursor.
#pragma once

#include <string>
#include <vector>

namespace dvspost {

// One record line.
struct RecSymbol {
  std::string code;
  int number = 0;
  int index = 0;                       // position in the list after renumber()
  RecSymbol* beginScope = nullptr;     // test description only
  RecSymbol* endScope = nullptr;       // test description only
  std::vector<std::string> values;
  RecSymbol* next = nullptr;
  RecSymbol* prev = nullptr;

  // Value at a position (0 and 1 are the first), or null past the last.
  const std::string* value(int position) const;
  // The value as the report reads it: "??" when missing.
  std::string field(int position) const;
};

// An ordered list of records with a cursor; the list owns its records.
class RecSymList {
 public:
  RecSymList() = default;
  RecSymList(const RecSymList&) = delete;
  RecSymList& operator=(const RecSymList&) = delete;
  ~RecSymList();

  RecSymbol* first() { return cursor_ = head_; }
  RecSymbol* last() { return cursor_ = tail_; }
  RecSymbol* head() const { return head_; }
  RecSymbol* tail() const { return tail_; }
  RecSymbol* current() const { return cursor_; }
  void set_current(RecSymbol* s) { cursor_ = s; }
  // From the cursor forward, the first record numbered `number` (cursor on it), or null.
  RecSymbol* find_number(int number);
  // Links `s` after (before) the cursor, the head when the cursor is null; `s` becomes the cursor.
  void insert_after(RecSymbol* s);
  void insert_before(RecSymbol* s);
  // Appends at the tail.
  void append(RecSymbol* s);
  // Unlinks and frees `s`; the cursor moves to its successor, else its predecessor.
  void remove(RecSymbol* s);
  // Removes `from` to `to`, both included, when `from` does not stand after `to`.
  void remove_range(RecSymbol* from, RecSymbol* to);
  // Gives every record its position.
  void renumber();
  // Number of records.
  std::size_t size() const { return size_; }

 private:
  RecSymbol* head_ = nullptr;
  RecSymbol* tail_ = nullptr;
  RecSymbol* cursor_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace dvspost
