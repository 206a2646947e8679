#define MODE 1
