int f(int a);
int g(void) { return f(1, 2); }
int h(void) { return f(); }
