/* The controller under test. */
#include "ctl.h"
#include "dev.h"
#include <string.h>

static char label[16];

int ctl_sample(int channel)
{
  int level = 0;
  return dev_read(channel, &level) == 0 ? level : -1;
}

void ctl_say(const char *text) { dev_write(text); }

int ctl_adjust(int value)
{
  int setting = value;
  const int r = dev_adjust(&setting);
  return r + setting;
}

void ctl_move(int x, int y)
{
  struct point p;
  p.x = x;
  p.y = y;
  dev_move(&p);
}

int ctl_get(void)
{
  struct point p = {0, 0};
  dev_get(&p);
  return p.x * 100 + p.y;
}

int ctl_store(int i)
{
  struct shape s = {"box", {0}};
  s.v.i = i;
  return dev_store(&s);
}

int ctl_store_real(double d)
{
  struct shape s = {"box", {0}};
  s.v.d = d;
  return dev_store(&s);
}

const char *ctl_name(int id) { return dev_name(id); }

const char *ctl_label(int id)
{
  dev_label(id, label);
  return label;
}

void ctl_log(int level, const char *text) { dev_log(level, text, 7); }

void ctl_ping(int times)
{
  while (times-- > 0)
    dev_ping();
}

int ctl_shift(int x, int y)
{
  struct point p;
  p.x = x;
  p.y = y;
  dev_shift(&p);
  return p.x * 100 + p.y;
}

const char *ctl_trim(const char *text)
{
  strncpy(label, text, sizeof label - 1);
  label[sizeof label - 1] = 0;
  dev_trim(label);
  return label;
}

double ctl_swap(int i)
{
  union value v;
  v.i = i;
  return dev_swap(&v) == 1 ? v.d : -1.0;
}
