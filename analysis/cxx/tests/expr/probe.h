/* Declarations the expression oracles read expressions against (C and C++). */
enum Colour { RED, GREEN = 4, BLUE, DEEP = -3 };
struct Point { int x; int y; };
struct Node { int key; char name[8]; struct Node* next; struct Point at; double weight; };
union Word { int i; unsigned char bytes[4]; };
typedef struct Node Node_t;
typedef unsigned short u16;

extern int table[10];
extern int grid[3][4];
extern struct Node node;
extern struct Node* head;
extern struct Node nodes[5];
extern union Word word;
extern char* text;
extern const char* label;
extern unsigned short small;
extern long big;
extern unsigned long ubig;
extern double ratio;
extern u16 count16;
extern Node_t alias;
extern int* where;

int twice(int v);
double mix(double a, int b);
struct Point origin(void);
