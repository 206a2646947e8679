int sum_to(int a, int b);
