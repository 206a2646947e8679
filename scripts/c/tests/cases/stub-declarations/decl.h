/* Declarations of the code under test that the stubs meet. */
struct node { int v; struct node *next; };
typedef struct node node_t;
int put(long *value);
int take(int *value);
int none(void);
int one(int a);
int two(int a);
int named(int);
