/* Shapes on a grid: nested structures, arrays of structures, pointers. */
#ifndef GEOMETRY_H
#define GEOMETRY_H

#define MAX_POINTS 8

struct point { int x; int y; };
struct polygon {
  char name[16];
  struct point points[MAX_POINTS];
  int count;
  struct polygon *next;
};

extern struct polygon scene;
extern int scale;

int polygon_add(struct polygon *p, struct point at);
struct point polygon_centre(const struct polygon *p);
long polygon_perimeter(const struct polygon *p, int closed);

#endif
