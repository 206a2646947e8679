#include "shared.h"
int shared_total = 0;
int twice_defined = 1;
int add_one(int value) { return value + 1; }
static int countdown(int n) { return n > 0 ? countdown(n - 1) : 0; }
static int ping(int n);
static int pong(int n) { return n > 0 ? ping(n - 1) : 0; }
static int ping(int n) { return n > 0 ? pong(n - 1) : 0; }
#pragma dravo crc_justify(CRC_160_500, 1, "kept for the <debugger> & tests")
void effects(int x)
{
  x + 1;
  x + 2;
}
int main(void) { return add_one(shared_total) + countdown(3) + never_defined; }
