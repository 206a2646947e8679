// A bounded stack of integers.
#include "stack.h"

IntStack::IntStack(int capacity) : items_(new int[capacity]), capacity_(capacity), count_(0) {
  if (capacity <= 0) throw std::invalid_argument("capacity");
}

IntStack::~IntStack() { delete[] items_; }

void IntStack::push(int value) {
  if (count_ == capacity_) throw std::overflow_error("full");
  items_[count_++] = value;
}

int IntStack::pop() {
  if (count_ == 0) throw std::underflow_error("empty");
  return items_[--count_];
}
