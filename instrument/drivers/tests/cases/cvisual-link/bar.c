int bar(int x) {
  if (x > 1)
    return x * GREETING;
  return 0;
}
