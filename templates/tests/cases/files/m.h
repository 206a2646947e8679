#define LIMIT 3
int get(void);
