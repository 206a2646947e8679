/* The controller under test: each function calls the device. */
#ifndef CTL_H
#define CTL_H

int ctl_sample(int channel);
void ctl_say(const char *text);
int ctl_adjust(int value);
void ctl_move(int x, int y);
int ctl_get(void);
int ctl_store(int i);
int ctl_store_real(double d);
const char *ctl_name(int id);
const char *ctl_label(int id);
void ctl_log(int level, const char *text);
void ctl_ping(int times);
int ctl_shift(int x, int y);
const char *ctl_trim(const char *text);
double ctl_swap(int i);

#endif
