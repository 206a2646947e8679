/* Variadic macros, standard and named. */
#define debug(...) fprintf(stderr, __VA_ARGS__)
#define showlist(...) puts(#__VA_ARGS__)
#define report(test, ...) ((test)?puts(#test): printf(__VA_ARGS__))
#define named(fmt, args...) log(fmt, args)
#define first(a, ...) a
debug("Flag");
debug("X = %d\n", x);
showlist(The first, second, and third items.);
report(x>y, "x is %d but y is %d", x, y);
named("%d %d", 1, 2)
named("%d", 1)
first(1, 2, 3) first(only)
debug((a, b), [c, d], {e, f})
