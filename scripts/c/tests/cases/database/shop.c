/* The code under test of the database case: adds a person to the base
   "shop" through SQLite, as the harness's own connection is closed. */
#include <sqlite3.h>

void add_person(void)
{
    sqlite3 *db = 0;
    if (sqlite3_open("shop", &db) == SQLITE_OK)
        sqlite3_exec(db, "INSERT INTO people (id, name) VALUES (2, 'bob')", 0, 0, 0);
    sqlite3_close(db);
}
