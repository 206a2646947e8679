/* Syntax and semantic errors: each is a violation of CRC_10_10, the
   analysis goes on and the run ends with status 0. */
int f(void) { return 1 }
int g(int x) { return x +; }
struct S { int a; } s = { .b = 1 };
int h(void) { undeclared_name = 3; return 0; }
int k(int, );
int size = sizeof(struct Undefined);
