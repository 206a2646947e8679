/* Declarators and specifiers: pointers to functions and arrays, arrays of
   pointers, qualifiers in every place, long long, enums with expressions. */
typedef unsigned char byte;
typedef const char* cstring;
typedef int (*handler)(int, void*);
typedef void (*signal_fn(int, void (*)(int)))(int);
typedef char name_t[32];

extern int matrix[3][4];
extern int* row_pointers[8];
extern int (*row)[4];
extern const int* const table_start;
extern volatile unsigned long long ticks;
extern long long signed_total;
extern unsigned short int narrow;
extern long double precise;
extern const volatile int status;

enum Color { Red = 1, Green = Red << 1, Blue = Green * 2, White = Red | Green | Blue };
enum Limits { Low = -5, High = 0x10, Char = 'A', Shifted = (1 << 4) - 1, Max = 077 };
enum Cont { C0 = 7, C1, C2, C3 = C1 + 10, C4 };

int apply(handler h, int value, void* data);
void (*install(int sig, void (*fn)(int)))(int);
int sum(int count, ...);
const char* describe(enum Color c);
byte checksum(const byte* data, unsigned long length);
int (*pick(int which))(int, void*);
void fill(name_t name, char c);
