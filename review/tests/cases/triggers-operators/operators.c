/* rules: CRC_120_10 CRC_120_50 CRC_120_60 CRC_120_61 CRC_120_130 CRC_120_550 CRC_140_30 CRC_130_10 */
int f(int v);
int a, b, c, x, y, i, n, p[4];
void operators(void)
{
  x = a + b + c;
  x = a * b * c;
  x = a - b + c;
  x = a - b - c;
  x = a / b / c;
  x = a + b * c;
  x = a * b + c;
  x = (a + b) * c;
  x = f(a + b) * c;
  x = p[i + 1] * 2;
  x = (a < b) + 1;
  x = !(a + 1);
  x = x + (a < b);
  y = (a > b) * 2;
  if (a && b && c) { }
  if (a && (b || c)) { }
  if (a && b || c) { }
  x = a && b == c;
  x = a == b && c;
  x = a < b == c;
  x = !a + b;
  x = a + b && c;
  x = y++ + 1;
  a = b = c;
  x = f(i++);
  i++;
  x = p[i++];
  x = y;
  while ((c = f(c)) != 0) { }
    ;   /* nothing */
    ;  /* two blanks */
	;	/* a tab */
  ;
  x = 1; ; /* after code */
  ;/* no blank */
}
