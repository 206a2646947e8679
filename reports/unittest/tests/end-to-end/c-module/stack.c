/* A bounded stack of integers; push on a full stack and pop on an empty
   one are refused with -1. */
#include "stack.h"

static int items[STACK_SIZE];
static int depth;

int stack_push(int value)
{
  if (depth == STACK_SIZE)
    return -1;
  items[depth++] = value;
  return 0;
}

int stack_pop(void) { return depth == 0 ? -1 : items[--depth]; }
int stack_depth(void) { return depth; }
void stack_clear(void) { depth = 0; }
