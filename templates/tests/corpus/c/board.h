/* The board's services, built outside the module under test. */
#ifndef BOARD_H
#define BOARD_H
extern volatile int board_ticks;
int board_read(int channel);
void board_write(int channel, int value);
#endif
