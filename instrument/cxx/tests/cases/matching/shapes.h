// Classes for the matching cases: overloads, a namespace twin, a union.
#pragma once
#include <vector>
namespace a { class Twin { public: int f() { return 1; } }; }
namespace b { class Twin { public: int f() { return 2; } }; }
class Shape {
 public:
  Shape() : n_(0) {}
  void grow(int by) { n_ += by; }
  void grow(double by) { n_ += int(by); }
  void grow(int by, int times) { n_ += by * times; }
  constexpr int fixed() const { return 3; }
  int size() const { return n_; }
 private:
  int n_;
  std::vector<int> items_;
};
union Bits { int i; float f; };
template <class T> class Box {
 public:
  explicit Box(T v) : v_(v) {}
  T get() const;
 private:
  T v_;
};
template <class T> T Box<T>::get() const { return v_; }
