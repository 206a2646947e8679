/* Macro parameters and replacement lists without parentheses. */
#define TWICE(x) x + x
#define HALF(x) ((x) / 2)
#define ADD(a, b) a + b
#define SCALE(x) (x * 10)
#define NAME(x) #x
#define JOIN(a, b) a ## b
#define MINUS -1
#define LIMIT 100
#define CALL(f, x) f(x)
int macros(int v)
{
  return TWICE(v) + HALF(v) + ADD(v, 1) + SCALE(v) + MINUS + LIMIT;
}
