/* A real device layer: the stubs take its place once it is renamed. */
#include "dev.h"

int dev_read(int channel, int *level)
{
  *level = channel;
  return 1;
}

void dev_write(const char *text) { (void)text; }

int dev_adjust(int *setting) { return *setting; }

/* Not stubbed: keeps its name. */
int dev_version(void) { return 3; }
