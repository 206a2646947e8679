/* Typedef names used as member names, and nested tags. */
typedef int T;
typedef unsigned char U8;
struct named { T T; U8 U8[4]; T *p, U8x; };
struct outer {
  struct inner { int a; } in;
  enum colour { RED, GREEN = 4, BLUE } c;
  union { int i; float f; };
  struct { int x, y; } pos;
};
typedef struct { T T; } wrapped;
enum { ANON_A, ANON_B };
int T_user(T t, U8 u);
