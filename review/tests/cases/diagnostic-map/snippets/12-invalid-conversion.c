struct S { int a; } s;
int i = (int)s;
