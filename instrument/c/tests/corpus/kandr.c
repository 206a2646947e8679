/* gcc: -std=gnu89 */
/* Old-style definitions, implicit int and parameter declarations. */
typedef int count_t;

static max(a, b)
int a, b;
{
  return a > b ? a : b;
}

char *pick(s, n, flag)
char *s;
register count_t n;
{
  count_t count_t;
  count_t = n + flag;
  return s + count_t;
}

count_t after_body;

double (*select(kind))()
int kind;
{
  return 0;
}

main()
{
  after_body = max(1, 2);
  return *pick("abc", 1, 0) * 0;
}
