-- The tables of the base "shop" of the database case.
CREATE TABLE IF NOT EXISTS people (id INTEGER PRIMARY KEY, name TEXT);
CREATE TABLE IF NOT EXISTS orders (ref TEXT, qty INTEGER);
