/* Loops that run a known number of times: the comment on each loop gives
   how often it ran no time, once, and twice or more over the runs of
   loops.args. A loop entered by a jump into its body (Duff's device) is
   counted only when it was entered by its head. */
#include <stdio.h>
#include <stdlib.h>

static int count_down(int n)
{
  int steps = 0;
  while (n > 0) /* loop: 0=2 1=2 2+=8 */
  {
    n--;
    steps++;
  }
  return steps;
}

static int digits(int n)
{
  int d = 0;
  do /* loop: 0=0 1=11 2+=1 */
  {
    d++;
    n /= 10;
  } while (n != 0);
  return d;
}

static int first_even(const int *v, int size)
{
  int i;
  for (i = 0; i < size; i++) /* loop: 0=1 1=3 2+=1 */
  {
    if (v[i] % 2 == 0)
      return i;
  }
  return -1;
}

static int duff(int count)
{
  int n = (count + 3) / 4;
  int total = 0;
  if (count <= 0)
    return 0;
  switch (count % 4)
  {
  case 0:
    do /* loop: 0=0 1=1 2+=2 */
    {
      total++;
  case 3:
      total++;
  case 2:
      total++;
  case 1:
      total++;
    } while (--n > 0);
  }
  return total;
}

int main(int argc, char **argv)
{
  int values[8];
  int size = 0;
  int i;
  for (i = 1; i < argc && size < 8; i++)
    values[size++] = atoi(argv[i]);
  for (i = 0; i < size; i++)
    printf("%d: down %d digits %d duff %d\n", values[i], count_down(values[i]), digits(values[i]), duff(values[i]));
  printf("first even at %d\n", first_even(values, size));
  return 0;
}
