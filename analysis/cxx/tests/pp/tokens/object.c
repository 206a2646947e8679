/* Object-like macros: plain, empty, self-referring, mutually referring. */
#define N 10
#define EMPTY
#define SELF SELF + 1
#define A B
#define B A
#define LIST 1, 2, 3
#define CALL_LATER f
#define f(x) [x]
x = N; y = EMPTY z; SELF; A; B;
int a[] = { LIST };
CALL_LATER(4) CALL_LATER + 1
#undef N
N
#define N 20
N
#define REDEF   1  +   2
#define REDEF 1 + 2
REDEF
