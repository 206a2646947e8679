/* Every feature of the C templates: flattened structures, a typedef of a
   structure kept whole, a union and an enumeration, stubs with and without
   a prototype, a variable only declared, services whose names differ in
   letter case only, and a structure too wide for one line. */
#include "features.h"

enum state { IDLE, BUSY };
union word { int i; char c[4]; };

struct pt origin;
pt_t corner;
union word last_word;
enum state current;

int compute(struct pt *p, pt_t q)
{
  origin = *p;
  corner = q;
  return p->x + q.y + shared_level + sensor_get(1);
}

void init(void)
{
  current = IDLE;
  last_word.i = 0;
  log_event(3);
}

int INIT(int level)
{
  return level;
}

long measure(wide_t w)
{
  return w.alpha_member + w.papa_member;
}
