/* Declarators of every shape. */
typedef void (*handler_t)(int);
handler_t handlers[8];
void (*signal_like(int sig, void (*fn)(int)))(int);
int (*table[3])(const char *, ...);
char **argv_like;
const char *const names[] = { "a", "b" };
int matrix[2][3];
int (*row)[3];
unsigned long long big;
long double ld;
volatile unsigned short reg;
static inline int twice(int x) { return 2 * x; }
extern int vfunc(const char *fmt, ...);
struct S { int a; } s_var, *s_ptr, s_arr[2];
enum E { E0, E1 = 10, E2 } e_var;
int *(*ptr_to_ptrs)[3];
char * const * volatile qualified_levels;
const int * const * const all_const;
int (*rows(void))[3];
char *(*(*deep)(int))[2];
