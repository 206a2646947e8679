/* Interface of the writers' fixture scripts. */
typedef struct { int id; int value; } Order;
typedef struct { int code; char text[8]; } Reply;
typedef struct { int low; int high; } Band;
typedef int Link;
int compute(int a, int b);
int fetch(int *out);
void reset(void);
extern int counter;
extern int table[3];
extern Band band;
