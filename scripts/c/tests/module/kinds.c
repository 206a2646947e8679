/* Each step moves every variable of kinds.h in a way a script can predict. */
#include <string.h>
#include "kinds.h"

int counter;
unsigned char level;
double ratio;
char grade;
enum colour shade;
int *cursor;
char name[16];
char *label;
struct point origin;
union number value;
int grid[2][3];
frame_t frame;
struct point points[2];

static char label_text[16] = "lab";

void kinds_step(void)
{
  int i, j;
  counter += 1;
  level = (unsigned char)(level + 100);
  ratio *= 2;
  grade = (char)(grade + 1);
  shade = shade == RED ? BLUE : RED;
  cursor = cursor != 0 ? 0 : &counter;
  strcat(name, "!");
  label = label_text;
  origin.x += 1;
  origin.y *= 2;
  strcat(origin.tag, "+");
  value.i *= 2;
  for (i = 0; i < 2; ++i)
    for (j = 0; j < 3; ++j) {
      grid[i][j] += i * 10 + j;
      frame.grid[i][j] = i + j;
    }
  frame.corner.x = 7;
  for (i = 0; i < 2; ++i) {
    points[i].x += i;
    points[i].y = i / 2.0;
  }
}
