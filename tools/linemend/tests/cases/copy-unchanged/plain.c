int a;

/* # 12 "x.c" */
#define X 1
