# 1 "s.c"
int f(int x)
{
  if (x)
    x++;
#pragma dravo stop_instr
  if (x > 2)
    x--;
#pragma dravo start_instr
  return x;
}
#pragma dravo stop_instr
int g(void) { return 1; }
#pragma dravo start_instr
