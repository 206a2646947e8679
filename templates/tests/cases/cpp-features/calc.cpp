#include "calc.h"

int counter;

int Calc::get(int slot) const { return slot + static_cast<int>(m_memory); }
void Calc::store(double value) { m_memory = value; memory = value; ++counter; }
int f(int v) { return v + 1; }
double f(double v) { return v * 2; }
int label_length(const char* label) { int n = 0; while (label[n]) ++n; return n; }
static int hidden(int v) { return v; }
int use_hidden(int v) { return hidden(v); }
