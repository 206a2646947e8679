#define OBJ 1 + \
  2
#define FN(x) (x)
int a = OBJ;
int b = FN(3);
int c = FN(FN(4));
int d;
