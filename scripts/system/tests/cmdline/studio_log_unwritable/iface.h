int compute(int a, int b);
