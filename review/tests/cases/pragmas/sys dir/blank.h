#ifndef BLANK_H
#define BLANK_H
static int hb(int x) { x + 2; return x; }
#endif
