// A bounded stack of integers: the code under test of the C++ demo.
#pragma once
#include <stdexcept>

class IntStack {
public:
  explicit IntStack(int capacity);
  ~IntStack();
  void push(int value);   // throws std::overflow_error when full
  int pop();              // throws std::underflow_error when empty
  int size() const { return count_; }
private:
  int* items_;
  int capacity_;
  int count_;
};
