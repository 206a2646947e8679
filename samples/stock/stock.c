/* Stock of a shop kept in an SQLite base (table items: id, name, qty,
   price; table orders: item, qty), read and updated through the SQLite C
   API. */
#include "stock.h"

#include <sqlite3.h>
#include <stddef.h>

static sqlite3 *base;

int stock_open(const char *name)
{
    if (base != NULL)
        return STOCK_OK;
    if (sqlite3_open_v2(name, &base, SQLITE_OPEN_READWRITE, NULL) != SQLITE_OK) {
        sqlite3_close(base);
        base = NULL;
        return STOCK_NO_BASE;
    }
    sqlite3_busy_timeout(base, 2000);
    return STOCK_OK;
}

void stock_close(void)
{
    sqlite3_close(base);
    base = NULL;
}

/* Runs a statement with two integer parameters; the number of rows it
   changed, or -1. */
static int run(const char *sql, int first, int second)
{
    sqlite3_stmt *s = NULL;
    int changed = -1;
    if (sqlite3_prepare_v2(base, sql, -1, &s, NULL) == SQLITE_OK) {
        sqlite3_bind_int(s, 1, first);
        sqlite3_bind_int(s, 2, second);
        if (sqlite3_step(s) == SQLITE_DONE)
            changed = sqlite3_changes(base);
    }
    sqlite3_finalize(s);
    return changed;
}

int stock_count(int item)
{
    sqlite3_stmt *s = NULL;
    int quantity = STOCK_UNKNOWN_ITEM;
    if (base == NULL)
        return STOCK_NO_BASE;
    if (sqlite3_prepare_v2(base, "SELECT qty FROM items WHERE id = ?1", -1, &s, NULL) == SQLITE_OK) {
        sqlite3_bind_int(s, 1, item);
        if (sqlite3_step(s) == SQLITE_ROW)
            quantity = sqlite3_column_int(s, 0);
    }
    sqlite3_finalize(s);
    return quantity;
}

int stock_receive(int item, int quantity)
{
    if (base == NULL)
        return STOCK_NO_BASE;
    if (quantity <= 0)
        return STOCK_BAD_QUANTITY;
    if (run("UPDATE items SET qty = qty + ?1 WHERE id = ?2", quantity, item) != 1)
        return STOCK_UNKNOWN_ITEM;
    return stock_count(item);
}

int stock_ship(int item, int quantity)
{
    int have, status = STOCK_OK;
    if (base == NULL)
        return STOCK_NO_BASE;
    if (quantity <= 0)
        return STOCK_BAD_QUANTITY;
    sqlite3_exec(base, "BEGIN IMMEDIATE", NULL, NULL, NULL);
    have = stock_count(item);
    if (have < 0)
        status = STOCK_UNKNOWN_ITEM;
    else if (have < quantity)
        status = STOCK_NOT_ENOUGH;
    else if (run("UPDATE items SET qty = qty - ?1 WHERE id = ?2", quantity, item) != 1 ||
             run("INSERT INTO orders (item, qty) VALUES (?1, ?2)", item, quantity) != 1)
        status = STOCK_NO_BASE;
    sqlite3_exec(base, status == STOCK_OK ? "COMMIT" : "ROLLBACK", NULL, NULL, NULL);
    return status;
}
