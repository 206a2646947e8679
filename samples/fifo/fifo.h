// A bounded first-in first-out queue of integers: the class under test of
// the object-test sample.
#pragma once

// Called by Fifo::push when the queue is full: the application's alarm.
void fifo_overflow(int capacity);

class Fifo {
 public:
  explicit Fifo(int capacity);
  ~Fifo();
  Fifo(const Fifo&) = delete;
  Fifo& operator=(const Fifo&) = delete;

  // Appends a value; false (after fifo_overflow) when the queue is full.
  bool push(int value);
  // Takes the oldest value; throws std::underflow_error when empty.
  int pop();
  int size() const { return count_; }
  int capacity() const { return capacity_; }
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == capacity_; }

 private:
  int* items_;
  int capacity_;
  int head_ = 0;
  int count_ = 0;
};
