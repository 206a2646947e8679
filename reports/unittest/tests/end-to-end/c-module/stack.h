/* A small C module under test: a bounded stack of integers. */
#ifndef STACK_H
#define STACK_H
#define STACK_SIZE 4
int stack_push(int value);
int stack_pop(void);
int stack_depth(void);
void stack_clear(void);
#endif
