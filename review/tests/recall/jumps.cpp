// Jumps forward and backward.
int jumps(int n)
{
  int total = 0;
again:
  total += n;
  if (--n > 0) { goto again; }
  if (total > 100) { goto done; }
  for (int i = 0; i < n; i++) {
    for (int j = 0; j < n; j++) {
      if (i * j > 50) { goto out; }
    }
  }
out:
  total++;
done:
  return total;
}
