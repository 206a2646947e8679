/* Bodies of control statements without braces. */
int braces(int a, int b)
{
  if (a) b++;
  if (a)
    b--;
  else
    b++;
  if (a) { b++; } else b--;
  while (b > 10) b -= 2;
  for (a = 0; a < 3; a++) b++;
  do b++; while (b < 5);
  if (a) { b = 1; } else if (b) { b = 2; }
  return b;
}
