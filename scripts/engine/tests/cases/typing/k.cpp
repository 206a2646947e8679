#include "k.h"
int plain[10];
int sized[N];
int open[1];
Rec rec;
Pair pairs[3];
Cell cell;
unsigned char level;
double ratio;
const int limit = 5;
// A string variable receives its text in the buffer it points to.
char buffer[8];
const char *label = buffer;
Pair pair;
Pair *where = &pair;
int hw::reg;
hw::Bank hw::bank;
int Counter::total;
Counter counter;
Counter *pc = &counter;
