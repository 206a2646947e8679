/* Old-style (K&R) C: definitions with separate parameter declarations,
   implicit int, unprototyped declarations. */
int add(a, b)
int a;
int b;
{ return a + b; }

long scale(value, factor)
long factor;
long value;
{ return value * factor; }

double mean(values, count)
double *values;
int count;
{ return 0.0; }

char *first_word(text)
char *text;
{ return text; }

int unprototyped();
extern int counter;
static int local_total;
struct item { int key; struct item *next; };
int count_items(list) struct item *list; { return 0; }
