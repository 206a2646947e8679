/* Ostrand Halcyra Kolvane C Instrumentor 7.0.0.1.031.001 */
/* Build Number: 031.001 */
/* Copyright Ostrand Halcyra 2007 */
/*   Date : 20-Feb-07 12:00 */
/*     OS : ms-dos */
# 1 "a.c"
int main(void)
{
  return 0;
}
