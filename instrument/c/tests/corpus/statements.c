/* Statements: blocks, every selection, iteration and jump, labels, case
   ranges, declarations mixed with statements. */
int sink(int);

int statements(int n, int *values) {
  int total = 0;
  {
    int inner = n;
    total += inner;
  }
  if (n > 0)
    total++;
  else if (n < 0)
    total--;
  else {
    ;
  }
  switch (n) {
    case 0:
      break;
    case 1 ... 3:
      total += 2;
    case 4:
    case 5: {
      total *= 2;
      break;
    }
    default:
      total = -total;
  }
  while (n-- > 0)
    total += values[n];
  do {
    total ^= 1;
  } while (total < 0);
  for (int i = 0, j = n; i < j; i++, j--)
    total += i * j;
  for (;;)
    break;
  for (n = 0; n < 2; n++)
    continue;
  int declared_late = total;
  if (declared_late == 42)
    goto done;
again:
  if (total > 100) {
    total -= 100;
    goto again;
  }
done:
  ;
  static int calls;
  calls++;
  return total + calls;
}

void empty_return(void) {
  return;
}

int computed_goto(int which) {
  static void *targets[] = { &&first, &&second };
  goto *targets[which & 1];
first:
  return 1;
second:
  return 2;
}

int main(void) {
  int values[3] = { 1, 2, 3 };
  sink(statements(3, values));
  empty_return();
  return computed_goto(1);
}
