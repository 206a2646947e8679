/* A small module under test: integer and real arithmetic, texts, pointers. */
#ifndef CALC_H
#define CALC_H
#define CALC_LIMIT 100
int add(int a, int b);
long scale(long value, int factor);
double ratio(int a, int b);
char grade(int score);
void label(char *out, int n);
const int *find(const int *values, int count, int wanted);
#endif
