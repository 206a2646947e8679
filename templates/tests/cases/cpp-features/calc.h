// A calculator with a memory: a class with methods defined in calc.cpp,
// overloaded free functions, a global counter.
#ifndef CALC_H
#define CALC_H
class Calc {
public:
  Calc() : m_memory(0) {}
  int get(int slot) const;
  void store(double value);
  double memory;
private:
  double m_memory;
};
int f(int v);
double f(double v);
extern int counter;
#endif
