#define FROM_HEADER 1
#define SCALE(x) ((x) * FACTOR)
extern int level, count;
