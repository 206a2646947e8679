/* The pressure sensor the valve controller reads; the scripts stub it. */
#ifndef PRESS_H
#define PRESS_H

struct limits { int low; int high; };

int press_read(int channel, int *value);
void press_log(const char *text);
void press_limits(struct limits *l);

#endif
