/* A small ledger driven by its arguments ("d12" deposits 12, "w5" withdraws
   5, "i" adds interest, "r" reverses the last entry): functions, calls,
   decisions, a switch, early returns and loops. Each block's first statement
   has a line of its own so that gcov's line counts tell how often it ran;
   the comment on each loop gives how often it ran no time, once, and twice
   or more over the runs of ledger.args. */
#include <stdio.h>
#include <stdlib.h>

struct ledger
{
  long entries[64];
  int count;
  long balance;
};

static int valid_amount(long amount)
{
  if (amount <= 0)
    return 0;
  if (amount > 100000)
    return 0;
  return 1;
}

static long interest(long balance)
{
  long gain = 0;
  if (balance > 1000)
  {
    gain = balance / 100;
  }
  else
  {
    gain = balance / 200;
  }
  return gain;
}

static int record(struct ledger *l, long amount)
{
  if (l->count == 64)
    return 0;
  l->entries[l->count] = amount;
  l->count++;
  l->balance += amount;
  return 1;
}

static long total(const struct ledger *l)
{
  long sum = 0;
  int i;
  for (i = 0; i < l->count; i++) /* loop: 0=2 1=1 2+=2 */
  {
    sum += l->entries[i];
  }
  return sum;
}

static int apply(struct ledger *l, const char *op)
{
  long amount = atol(op + 1);
  switch (op[0])
  {
  case 'd':
    if (!valid_amount(amount))
      return -1;
    return record(l, amount);
  case 'w':
    if (!valid_amount(amount))
      return -1;
    if (amount > l->balance)
    {
      printf("refused %ld\n", amount);
      return 0;
    }
    return record(l, -amount);
  case 'i':
    return record(l, interest(l->balance));
  case 'r':
    if (l->count == 0)
      return 0;
    l->count--;
    l->balance -= l->entries[l->count];
    break;
  default:
    printf("unknown %s\n", op);
    return -1;
  }
  return 1;
}

static int count_digits(long n)
{
  int d = 0;
  do /* loop: 0=0 1=3 2+=2 */
  {
    d++;
    n /= 10;
  } while (n != 0);
  return d;
}

int main(int argc, char **argv)
{
  struct ledger l = {{0}, 0, 0};
  int i;
  int errors = 0;
  for (i = 1; i < argc; i++) /* loop: 0=1 1=0 2+=4 */
  {
    if (apply(&l, argv[i]) < 0)
      errors++;
  }
  if (total(&l) != l.balance)
    return 3;
  printf("balance %ld (%d digits), %d entries, %d errors\n", l.balance, count_digits(l.balance), l.count, errors);
  return errors ? 1 : 0;
}
