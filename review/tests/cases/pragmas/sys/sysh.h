#ifndef SYSH_H
#define SYSH_H
static int hs(int x) { x + 1; return x; }
#endif
