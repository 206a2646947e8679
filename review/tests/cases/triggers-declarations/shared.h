#ifndef SHARED_H
#define SHARED_H
int shared;
static int inline_body(void) { return 1; }
#endif
