/* K&R definitions beside prototypes; their parameter types are ones that
   argument promotion keeps, so that a prototype matches the definition. */
int add(a, b) int a; int b; { return a + b; }
char *pick(s, n) char *s; { return s + n; }
long fold(x, y, z) register long x; int y; double z; { return x; }
int none() { return 0; }
int proto(int, char *, ...);
int count(void);
static int helper(p) char **p; { return 0; }
