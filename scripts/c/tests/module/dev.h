/* The device interface that the controller calls and the scripts stub. */
#ifndef DEV_H
#define DEV_H

struct point { int x; int y; };
union value { int i; double d; };
struct shape { char name[8]; union value v; };

int dev_read(int channel, int *level);
void dev_write(const char *text);
int dev_adjust(int *setting);
void dev_move(struct point *to);
void dev_get(struct point *where);
int dev_store(struct shape *s);
char *dev_name(int id);
void dev_label(int id, char *buffer);
void dev_log(int level, const char *text, int flags);
void dev_ping(void);
void dev_shift(struct point *p);
void dev_trim(char *text);
int dev_swap(union value *v);

#endif
