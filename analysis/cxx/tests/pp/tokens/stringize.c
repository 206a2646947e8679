/* # and ## in the cases of the C standard and a few more. */
#define str(s) # s
#define xstr(s) str(s)
#define debug(s, t) printf("x" # s "= %d, x" # t "= %s", \
 x ## s, x ## t)
#define INCFILE(n) vers ## n
#define glue(a, b) a ## b
#define xglue(a, b) glue(a, b)
#define HIGHLOW "hello"
#define LOW LOW ", world"
debug(1, 2);
fputs(str(strncmp("abc\0d", "abc", '\4') // this goes away
 == 0) str(: @\n), s);
glue(HIGH, LOW);
xglue(HIGH, LOW)
str(  leading and trailing  ) str() str("quote\"d" 'c' '\'')
str(a
b)
#define cat(a, b) a ## b
cat(x, 1) cat(, y) cat(z, ) cat(,) cat(1, 2) cat(+, +) cat(<, <=)
#define NAME_1 expanded
cat(NAME_, 1)
