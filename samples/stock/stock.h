/* Stock of a shop kept in an SQLite base: the items on the shelves and the
   orders shipped. The module holds one connection to the base between
   stock_open and stock_close. */
#ifndef STOCK_H
#define STOCK_H

#define STOCK_OK 0
#define STOCK_UNKNOWN_ITEM (-1)
#define STOCK_NOT_ENOUGH (-2)
#define STOCK_BAD_QUANTITY (-3)
#define STOCK_NO_BASE (-4)

/* Connects to the base (an SQLite file that must exist); STOCK_OK or STOCK_NO_BASE. */
int stock_open(const char *base);
/* Disconnects from the base. */
void stock_close(void);
/* The quantity of an item on the shelves, or STOCK_UNKNOWN_ITEM. */
int stock_count(int item);
/* Adds a delivery to the shelves: the new quantity, or a negative status. */
int stock_receive(int item, int quantity);
/* Ships an order: takes the quantity off the shelves and records the order,
   all or nothing; STOCK_OK or a negative status. */
int stock_ship(int item, int quantity);

#endif
