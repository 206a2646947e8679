/* Expressions: every operator and precedence level, casts, compound
   literals, sizeof, designated initialisers, constants of every kind. */
struct point { int x, y; };
struct shape { struct point corners[2]; const char *label; int (*area)(const struct shape *); };

static int area(const struct shape *s) {
  return (s->corners[1].x - s->corners[0].x) * (s->corners[1].y - s->corners[0].y);
}

int expressions(int a, int b, unsigned u, double d, int *p) {
  int r = 0;
  r = a + b - a * b / (b ? b : 1) % 7;
  r += a << 2 >> 1;
  r -= a < b, r = a > b, r += a <= b, r += a >= b;
  r *= a == b || a != b && !a;
  r /= (a & b) | (a ^ b) | ~a | 1;
  r %= 5;
  r <<= 1;
  r >>= 1;
  r &= 0xFF;
  r ^= 0x0f;
  r |= 0;
  r = -a + +b;
  r = ++a + --b + a++ + b--;
  r = *p + p[0] + *(p + 0) + 0[p];
  r = (int)d + (int)(unsigned char)u + (int)sizeof(struct point) + (int)sizeof r + (int)sizeof(r);
  r = a ? b : a ? 1 : 2;
  r = (a, b, r);
  struct shape s = { .corners = { [0] = { 0, 0 }, [1] = { .x = 2, .y = 3 } }, .label = "box", .area = area };
  r += s.area(&s) + s.corners[1].y + (&s)->corners[0].x;
  r += ((struct point){ 4, 5 }).x + (struct point){ .y = 1 }.y;
  int *q = (int[]){ 1, 2, 3 };
  r += q[2];
  const char *text = "adjacent " "strings " "join";
  r += text[0] + 'a' + '\n' + '\x41' + '\101' + L'w';
  long long big = 0x7fffffffffffffffLL + 0777 + 0b1011 + 12345ULL + 1ul + 2lu + 3LLU;
  double reals = 1.0 + .5 + 2. + 1e10 + 1.5E-3 + 0x1.8p1 + 3.0f + 4.0L;
  r += (int)(big & 1) + (int)reals;
  r += (int)sizeof(int[3]) + (int)sizeof(int (*)(void)) + (int)sizeof(const char *const *);
  return r;
}

int main(void) {
  int v = 1;
  return expressions(1, 2, 3u, 4.0, &v) & 0;
}
