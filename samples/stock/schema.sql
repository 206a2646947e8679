-- The tables of the shop's base, made when the base lacks them.
CREATE TABLE IF NOT EXISTS items (id INTEGER PRIMARY KEY, name TEXT NOT NULL, qty INTEGER NOT NULL,
                                  price REAL NOT NULL);
CREATE TABLE IF NOT EXISTS orders (item INTEGER NOT NULL, qty INTEGER NOT NULL);
