/* Declarations: specifier orders, storage classes, qualifiers, tags,
   enumerations, bit-fields, declarators of every shape. */
typedef unsigned long size_type;
typedef struct node { struct node *next; int value; } node_t, *node_p;
typedef int (*handler)(int, char **);
typedef int vector3[3];
typedef int function_type(int);
typedef const volatile unsigned char reg8;

static int counter;
extern int external;
int const constant = 1;
unsigned const long int mixed_order = 2;
long long int long_long = 3LL;
short unsigned int short_unsigned;
signed char signed_char;
long double long_double;
volatile int flag;
const struct node *const_node;
struct node const other_const_node;
node_t const typedef_after;
const node_t typedef_before;
static const char *const names[] = { "a", "b", 0 };
int matrix[2][3] = { { 1, 2, 3 }, { 4, 5, 6 } };
int open_array[] = { 1, 2 };
char *(*table_of_pointers[4])(int);
int (*pointer_to_array)[5];
int *(*(*nested)(int))[3];
void (*signal_like(int, void (*)(int)))(int);
handler handlers[2];
function_type *function_pointer;
enum colour { RED, GREEN = 5, BLUE, };
enum colour paint = GREEN;
enum { ANONYMOUS_A, ANONYMOUS_B } anonymous_enum;
enum colour;
union value { int i; float f; char bytes[4]; };
struct bits {
  unsigned int a : 1, b : 3;
  int : 0;
  signed c : 4;
  struct { int inner; };
  union { int u1; float u2; };
  const char *name;
  struct bits *self;
  int trailing[];
};
struct forward;
struct forward *forward_pointer;
register_like_implicit_int(void);
static implicit_static = 4;
const implicit_const = 5;
int prototype(int, char *, ...);
int named_prototype(int count, const char *format, ...);
int array_parameters(int a[], int b[static 4], int c[const], int d[*], int n, int e[n]);
void no_parameters();
void void_parameters(void);
int abstract_parameters(int *, int (*)(void), int [3], struct node *, int (*)[2]);
size_type sized = sizeof(size_type);
node_p list_head;
reg8 *port;
int comma_declared = 1, *comma_pointer = &comma_declared, comma_array[2];
typedef int redeclared_t;
int uses_typedef_as_name(void) { int redeclared_t = 2; return redeclared_t; }
redeclared_t after_block;
static inline int inline_function(int x) { return x + 1; }
int main(void) { return inline_function(counter); }
