/* Structs used through pointers before their definition. */
struct node;
typedef struct node node_t;
struct list { struct node *head; node_t *tail; int count; };
struct node { struct node *next; struct list *owner; void *data; };
struct later *seen_early;
struct later { int v; struct later *self; };
union both *u_early;
union both { struct list l; struct node n; };
extern struct node nodes[4];
struct node *find(struct list *l, int (*match)(const struct node *, void *), void *cookie);
