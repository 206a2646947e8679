#define M(a, b) ((a) + (b))
int x = M(1);
