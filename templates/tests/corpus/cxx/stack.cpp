// A fixed stack as a class template used by the module, overloaded free
// functions, references and a structure passed by value.
template <class T> class Stack {
public:
  Stack() : m_size(0) {}
  bool push(const T& v) { if (m_size >= 8) return false; m_items[m_size++] = v; return true; }
  T top() const { return m_items[m_size - 1]; }
  int size() const { return m_size; }
private:
  T m_items[8];
  int m_size;
};

struct Pair { int first; double second; };

Stack<int> numbers;
Pair last_pair;

int push_all(const int* values, int count)
{
  int pushed = 0;
  for (int i = 0; i < count; ++i)
    pushed += numbers.push(values[i]) ? 1 : 0;
  return pushed;
}

int scale(int v, int by) { return v * by; }
double scale(double v, double by) { return v * by; }
void swap_pair(Pair& p)
{
  const int f = p.first;
  p.first = static_cast<int>(p.second);
  p.second = f;
  last_pair = p;
}
Pair make_pair(int f, double s)
{
  Pair p = {f, s};
  return p;
}
