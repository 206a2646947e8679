/* Variables of every kind the C compiler checks: scalars, an enumeration, a
   pointer, strings, a structure, a union, arrays of two dimensions and an
   array of structures. */
#ifndef KINDS_H
#define KINDS_H
enum colour { RED, GREEN = 5, BLUE };
struct point { int x; double y; char tag[8]; };
union number { int i; float f; };
typedef struct { struct point corner; int grid[2][3]; } frame_t;

extern int counter;
extern unsigned char level;
extern double ratio;
extern char grade;
extern enum colour shade;
extern int *cursor;
extern char name[16];
extern char *label;
extern struct point origin;
extern union number value;
extern int grid[2][3];
extern frame_t frame;
extern struct point points[2];

/* Moves every variable on by one step. */
void kinds_step(void);
#endif
