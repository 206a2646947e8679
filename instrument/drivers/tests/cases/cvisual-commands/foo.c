#include <stdio.h>
int bar(int);
int main(void) {
  printf("bar(2) = %d\n", bar(2));
  return 0;
}
