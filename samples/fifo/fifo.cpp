// A bounded first-in first-out queue of integers.
#include "fifo.h"

#include <stdexcept>

Fifo::Fifo(int capacity) : items_(new int[capacity > 0 ? capacity : 1]), capacity_(capacity > 0 ? capacity : 1) {}

Fifo::~Fifo() { delete[] items_; }

bool Fifo::push(int value) {
  if (full()) {
    fifo_overflow(capacity_);
    return false;
  }
  items_[(head_ + count_) % capacity_] = value;
  ++count_;
  return true;
}

int Fifo::pop() {
  if (empty()) throw std::underflow_error("pop from an empty queue");
  const int value = items_[head_];
  head_ = (head_ + 1) % capacity_;
  --count_;
  return value;
}
