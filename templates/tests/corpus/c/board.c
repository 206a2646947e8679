/* The board as the module sees it, simulated by the tests. */
#include "board.h"
volatile int board_ticks;
int board_read(int channel) { return channel * 100; }
void board_write(int channel, int value) { (void)channel; (void)value; }
int board_unused(int x) { return x; }
