/* Names in inner scopes that hide outer ones. */
int total;
int shadow(int n)
{
  int count = 0;
  int i;
  for (i = 0; i < n; i++) {
    int count = i;
    int total = count * 2;
    n += total;
  }
  {
    int i = 5;
    count += i;
  }
  return count + n;
}
