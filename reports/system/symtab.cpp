// The record lists of the report generator.
#include "reports/system/symtab.h"

#include "reports/system/diag.h"

namespace dvspost {

const std::string* RecSymbol::value(int position) const {
  if (position < 0 || position > 20) fatal("ERRINTERN");
  const int i = position == 0 ? 0 : position - 1;
  return i < static_cast<int>(values.size()) ? &values[i] : nullptr;
}

std::string RecSymbol::field(int position) const {
  if (position < 1) fatal("ERRINTERN");
  const std::string* v = value(position);
  return v ? *v : std::string("??");
}

RecSymList::~RecSymList() {
  RecSymbol* s = head_;
  while (s) {
    RecSymbol* n = s->next;
    delete s;
    s = n;
  }
}

RecSymbol* RecSymList::find_number(int number) {
  if (number < 0) fatal("ERRINTERN");
  for (RecSymbol* s = cursor_; s; s = s->next)
    if (s->number == number) return cursor_ = s;
  return cursor_ = nullptr;
}

void RecSymList::insert_after(RecSymbol* s) {
  ++size_;
  if (!head_) {
    head_ = tail_ = cursor_ = s;
    s->prev = s->next = nullptr;
    return;
  }
  if (!cursor_) cursor_ = head_;
  s->prev = cursor_;
  s->next = cursor_->next;
  if (cursor_->next) cursor_->next->prev = s;
  cursor_->next = s;
  if (tail_ == cursor_) tail_ = s;
  cursor_ = s;
}

void RecSymList::insert_before(RecSymbol* s) {
  ++size_;
  if (!head_) {
    head_ = tail_ = cursor_ = s;
    s->prev = s->next = nullptr;
    return;
  }
  if (!cursor_) cursor_ = head_;
  s->next = cursor_;
  s->prev = cursor_->prev;
  if (cursor_->prev) cursor_->prev->next = s;
  cursor_->prev = s;
  if (head_ == cursor_) head_ = s;
  cursor_ = s;
}

void RecSymList::append(RecSymbol* s) {
  cursor_ = tail_;
  insert_after(s);
}

void RecSymList::remove(RecSymbol* s) {
  if (!s) internal("BADPARAMS", QStringLiteral("symtab"));
  cursor_ = s->next ? s->next : s->prev;
  if (s->prev) s->prev->next = s->next;
  else head_ = s->next;
  if (s->next) s->next->prev = s->prev;
  else tail_ = s->prev;
  --size_;
  delete s;
}

void RecSymList::remove_range(RecSymbol* from, RecSymbol* to) {
  if (!from || !to) return;
  renumber();
  if (from->index > to->index) return;
  RecSymbol* s = from;
  while (s) {
    RecSymbol* n = s == to ? nullptr : s->next;
    remove(s);
    s = n;
  }
}

void RecSymList::renumber() {
  int i = 0;
  for (RecSymbol* s = head_; s; s = s->next) s->index = i++;
}

}  // namespace dvspost
