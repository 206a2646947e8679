int counter;
char name[N];
struct S *cursor;
