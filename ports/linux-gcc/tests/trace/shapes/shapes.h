/* The functions of helper.c. */
#include <setjmp.h>

int twice(int x);
int fact(int n);
int sum_of(int a, int b);
void *worker(void *arg);
void dive(jmp_buf *back, int depth);
void leave_now(int depth);
