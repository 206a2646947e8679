/* Polygons: points added in turn, their centre and perimeter. */
#include "geometry.h"

struct polygon scene;
int scale = 1;
static int calls;

int polygon_add(struct polygon *p, struct point at)
{
  ++calls;
  if (p->count >= MAX_POINTS)
    return -1;
  p->points[p->count] = at;
  return p->count++;
}

struct point polygon_centre(const struct polygon *p)
{
  struct point c = {0, 0};
  int i;
  for (i = 0; i < p->count; ++i) {
    c.x += p->points[i].x;
    c.y += p->points[i].y;
  }
  if (p->count > 0) {
    c.x /= p->count;
    c.y /= p->count;
  }
  return c;
}

static long distance(struct point a, struct point b)
{
  long dx = a.x - b.x, dy = a.y - b.y;
  return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
}

long polygon_perimeter(const struct polygon *p, int closed)
{
  long total = 0;
  int i;
  for (i = 1; i < p->count; ++i)
    total += distance(p->points[i - 1], p->points[i]);
  if (closed && p->count > 2)
    total += distance(p->points[p->count - 1], p->points[0]);
  return total * scale;
}
