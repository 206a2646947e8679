int *p = 5;
void f(void) { p = 5; }
