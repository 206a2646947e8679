#ifndef SHARED_H
#define SHARED_H
extern int shared_total;
extern int never_defined;
int add_one(int value);
#endif
