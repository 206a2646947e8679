/* Structured exception handling, read under the parser's pragma: each
   __try, __except and __finally nests what it holds; __leave is a jump. */
#pragma dravo "microsoft#seh"
int filter(int code);
int guarded(int x)                                          /* 2 11 3 */
{
  __try {
    x = x / (x - 1);
    if (x > 2) __leave;
  }
  __except (filter(x)) {
    x = -1;
  }
  __try { x++; } __finally { x--; }
  return x;
}
