/* Statements no path reaches. */
int unreachable(int a)
{
  if (a > 1) {
    return 1;
    a++;
  }
  while (a < 10) {
    a++;
    break;
    a--;
  }
  goto end;
  a = 3;
end:
  return a;
  a = 4;
}
