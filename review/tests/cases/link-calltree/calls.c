/* Call trees for the recursion and never-referenced rules, judged against
   clang-tidy's misc-no-recursion and cppcheck's unusedFunction. */
static int self_only(int n) { return n ? self_only(n - 1) : 0; }
int self_called(int n) { return n ? self_called(n - 1) : 0; }
int three_a(int n);
int three_b(int n) { return n ? three_a(n - 1) : 0; }
int three_c(int n) { return n ? three_b(n - 1) : 0; }
int three_a(int n) { return n ? three_c(n - 1) : 0; }
int mutual_f(int n);
int mutual_g(int n) { return n ? mutual_f(n - 1) : 0; }
int mutual_f(int n) { return n ? mutual_g(n - 1) : 0; }
int by_initialiser(void) { return 1; }
int (*handler)(void) = by_initialiser;
int by_local_initialiser(void) { return 2; }
int plain_unused(void) { return 3; }
int leaf(void) { return 4; }
int across_one(int n);
int main(void)
{
  int local = by_local_initialiser();
  return self_called(2) + three_a(3) + leaf() + local + across_one(1);
}
