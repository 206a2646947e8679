/* The database client of a CSQL test harness on this port: SQLite. A base
   is an SQLite database file; the DRAVO_*_SGBD_C calls of the harness
   declare and connect bases, load tables from data files, unload them into
   files after the tested call (the result of a table check), initialise a
   base from SQL scripts and save and restore the tables around the run.
   The data-file format is described in C-RUNTIME.md. Linked with -lsqlite3
   (the port's TDP_SGBD_LIBS). */
#include "dvrun_c.h"

#include <sqlite3.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* A base the harness declared, and its connection while it is connected. */
struct sgbd_base {
    char *name;
    int declared;          /* declarations not yet released */
    sqlite3 *db;           /* null while disconnected */
    struct sgbd_base *next;
};

/* A file a table check wrote its result into, and how many times. */
struct sgbd_result {
    char *path;
    int uses;
    struct sgbd_result *next;
};

static struct sgbd_base *bases;
static struct sgbd_result *results;

/* A growing text. */
struct sgbd_text {
    char *data;
    size_t size, room;
};

static void *sgbd_alloc(size_t size)
{
    void *p = malloc(size != 0 ? size : 1);
    if (p == NULL) {
        fprintf(stderr, "dvsgbd: out of memory\n");
        exit(9);
    }
    return p;
}

static char *sgbd_copy(const char *text)
{
    size_t n = strlen(text);
    char *copy = (char *)sgbd_alloc(n + 1);
    memcpy(copy, text, n + 1);
    return copy;
}

static void text_add(struct sgbd_text *t, const char *s, size_t n)
{
    if (t->size + n + 1 > t->room) {
        size_t room = t->room != 0 ? t->room * 2 : 256;
        char *grown;
        while (room < t->size + n + 1)
            room *= 2;
        grown = (char *)realloc(t->data, room);
        if (grown == NULL) {
            fprintf(stderr, "dvsgbd: out of memory\n");
            exit(9);
        }
        t->data = grown;
        t->room = room;
    }
    memcpy(t->data + t->size, s, n);
    t->size += n;
    t->data[t->size] = 0;
}

static void text_put(struct sgbd_text *t, const char *s) { text_add(t, s, strlen(s)); }

static const char *shown(const char *text) { return text != NULL ? text : ""; }

/* One line of the journal named by DVU_SGBD_JOURNAL, when it is set: the
   calls in order, passwords never written. */
static void journal(const char *format, ...)
{
    const char *path = getenv("DVU_SGBD_JOURNAL");
    FILE *out;
    va_list args;
    if (path == NULL || *path == 0)
        return;
    out = fopen(path, "a");
    if (out == NULL)
        return;
    va_start(args, format);
    vfprintf(out, format, args);
    va_end(args);
    fputc('\n', out);
    fclose(out);
}

static void complain(const char *what, const char *name, sqlite3 *db)
{
    fprintf(stderr, "dvsgbd: %s %s%s%s\n", what, shown(name), db != NULL ? ": " : "",
            db != NULL ? sqlite3_errmsg(db) : "");
}

/* "name" as an SQL identifier: between double quotes, quotes doubled. */
static void put_identifier(struct sgbd_text *t, const char *name)
{
    const char *c;
    text_put(t, "\"");
    for (c = name; *c != 0; ++c)
        text_add(t, *c == '"' ? "\"\"" : c, *c == '"' ? 2 : 1);
    text_put(t, "\"");
}

static struct sgbd_base *base_find(const char *name)
{
    struct sgbd_base *b;
    for (b = bases; b != NULL; b = b->next)
        if (strcmp(b->name, name) == 0)
            return b;
    return NULL;
}

static int base_connect(struct sgbd_base *b)
{
    if (b->db != NULL)
        return 0;
    if (sqlite3_open_v2(b->name, &b->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, NULL) !=
        SQLITE_OK) {
        complain("cannot connect to", b->name, b->db);
        sqlite3_close(b->db);
        b->db = NULL;
        return -1;
    }
    /* The code under test may hold the base for a moment. */
    sqlite3_busy_timeout(b->db, 5000);
    return 0;
}

static void base_disconnect(struct sgbd_base *b)
{
    if (b->db != NULL && sqlite3_close(b->db) != SQLITE_OK)
        complain("cannot disconnect from", b->name, b->db);
    else
        b->db = NULL;
}

/* The connected base that holds the table (the first declared first). */
static struct sgbd_base *base_of_table(const char *table)
{
    struct sgbd_base *b;
    for (b = bases; b != NULL; b = b->next) {
        sqlite3_stmt *s = NULL;
        int found;
        if (b->db == NULL ||
            sqlite3_prepare_v2(b->db,
                               "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                               "COLLATE NOCASE",
                               -1, &s, NULL) != SQLITE_OK)
            continue;
        sqlite3_bind_text(s, 1, table, -1, SQLITE_TRANSIENT);
        found = sqlite3_step(s) == SQLITE_ROW;
        sqlite3_finalize(s);
        if (found)
            return b;
    }
    return NULL;
}

/* The columns of a table, in their order, and the number of them that make
   its primary key (their positions in `key`, in key order). */
struct sgbd_columns {
    char **name;
    int *key;
    int count, key_count;
};

static void columns_free(struct sgbd_columns *c)
{
    int i;
    for (i = 0; i < c->count; ++i)
        free(c->name[i]);
    free(c->name);
    free(c->key);
    memset(c, 0, sizeof *c);
}

static int columns_read(sqlite3 *db, const char *table, struct sgbd_columns *c)
{
    sqlite3_stmt *s = NULL;
    int room = 0, i, rank;
    memset(c, 0, sizeof *c);
    if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info(?1)", -1, &s, NULL) !=
        SQLITE_OK)
        return -1;
    sqlite3_bind_text(s, 1, table, -1, SQLITE_TRANSIENT);
    while (sqlite3_step(s) == SQLITE_ROW) {
        if (c->count == room) {
            room = room != 0 ? room * 2 : 8;
            c->name = (char **)realloc(c->name, (size_t)room * sizeof *c->name);
            c->key = (int *)realloc(c->key, (size_t)room * sizeof *c->key);
            if (c->name == NULL || c->key == NULL) {
                fprintf(stderr, "dvsgbd: out of memory\n");
                exit(9);
            }
        }
        c->name[c->count] = sgbd_copy((const char *)sqlite3_column_text(s, 0));
        c->key[c->count] = sqlite3_column_int(s, 1);
        ++c->count;
    }
    sqlite3_finalize(s);
    /* key[i] becomes the position of the i-th key column. */
    {
        int *order = (int *)sgbd_alloc((size_t)(c->count + 1) * sizeof *order);
        for (rank = 1; rank <= c->count; ++rank)
            for (i = 0; i < c->count; ++i)
                if (c->key[i] == rank)
                    order[c->key_count++] = i;
        free(c->key);
        c->key = order;
    }
    return c->count > 0 ? 0 : -1;
}

/* --- The data files. --- */

/* A field as written in a data file: \N for NULL, and backslash escapes
   for the backslash, the tab, the line feed and the carriage return. */
static void put_field(struct sgbd_text *t, sqlite3_stmt *s, int column)
{
    const unsigned char *v;
    int n, i;
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_NULL:
        text_put(t, "\\N");
        return;
    case SQLITE_BLOB: {
        static const char digits[] = "0123456789abcdef";
        const unsigned char *b = (const unsigned char *)sqlite3_column_blob(s, column);
        n = sqlite3_column_bytes(s, column);
        text_put(t, "\\x");
        for (i = 0; i < n; ++i) {
            char pair[2];
            pair[0] = digits[b[i] >> 4];
            pair[1] = digits[b[i] & 15];
            text_add(t, pair, 2);
        }
        return;
    }
    default:
        v = sqlite3_column_text(s, column);
        n = sqlite3_column_bytes(s, column);
        for (i = 0; i < n; ++i) {
            switch (v[i]) {
            case '\\': text_put(t, "\\\\"); break;
            case '\t': text_put(t, "\\t"); break;
            case '\n': text_put(t, "\\n"); break;
            case '\r': text_put(t, "\\r"); break;
            default: text_add(t, (const char *)v + i, 1);
            }
        }
    }
}

/* Writes the file under a temporary name and renames it. */
static int write_file(const char *path, const struct sgbd_text *t)
{
    char *temporary = (char *)sgbd_alloc(strlen(path) + 8);
    FILE *out;
    int failed;
    sprintf(temporary, "%s.dvtmp", path);
    out = fopen(temporary, "wb");
    if (out == NULL) {
        free(temporary);
        return -1;
    }
    failed = t->size != 0 && fwrite(t->data, 1, t->size, out) != t->size;
    failed = fclose(out) != 0 || failed;
    if (!failed)
        failed = rename(temporary, path) != 0;
    if (failed)
        remove(temporary);
    free(temporary);
    return failed ? -1 : 0;
}

/* The rows of a table in key order (by every column when it has no key),
   under a line of its column names. */
static int unload_table(sqlite3 *db, const char *table, const char *path)
{
    struct sgbd_columns c;
    struct sgbd_text sql = {0, 0, 0}, out = {0, 0, 0};
    sqlite3_stmt *s = NULL;
    int i, step, failed;
    if (columns_read(db, table, &c) != 0)
        return -1;
    text_put(&sql, "SELECT * FROM ");
    put_identifier(&sql, table);
    text_put(&sql, " ORDER BY ");
    for (i = 0; i < (c.key_count > 0 ? c.key_count : c.count); ++i) {
        char number[16];
        sprintf(number, "%s%d", i > 0 ? ", " : "", (c.key_count > 0 ? c.key[i] : i) + 1);
        text_put(&sql, number);
    }
    for (i = 0; i < c.count; ++i) {
        if (i > 0)
            text_put(&out, "\t");
        text_put(&out, c.name[i]);
    }
    text_put(&out, "\n");
    failed = sqlite3_prepare_v2(db, sql.data, -1, &s, NULL) != SQLITE_OK;
    while (!failed && (step = sqlite3_step(s)) == SQLITE_ROW) {
        for (i = 0; i < c.count; ++i) {
            if (i > 0)
                text_put(&out, "\t");
            put_field(&out, s, i);
        }
        text_put(&out, "\n");
    }
    if (!failed && step != SQLITE_DONE)
        failed = 1;
    sqlite3_finalize(s);
    if (!failed)
        failed = write_file(path, &out) != 0;
    free(sql.data);
    free(out.data);
    columns_free(&c);
    return failed ? -1 : 0;
}

/* Reads one line (without its line end) into `line`; 0 at the end. */
static int read_line(FILE *in, struct sgbd_text *line)
{
    int ch;
    line->size = 0;
    text_add(line, "", 0);
    while ((ch = fgetc(in)) != EOF && ch != '\n') {
        char c = (char)ch;
        text_add(line, &c, 1);
    }
    if (ch == EOF && line->size == 0)
        return 0;
    if (line->size > 0 && line->data[line->size - 1] == '\r')
        line->data[--line->size] = 0;
    return 1;
}

/* Cuts a line at its tabs, in place; `fields` gets the pieces. */
static int split_fields(char *line, char ***fields, int *room)
{
    int count = 0;
    char *c = line;
    for (;;) {
        if (count == *room) {
            *room = *room != 0 ? *room * 2 : 8;
            *fields = (char **)realloc(*fields, (size_t)*room * sizeof **fields);
            if (*fields == NULL) {
                fprintf(stderr, "dvsgbd: out of memory\n");
                exit(9);
            }
        }
        (*fields)[count++] = c;
        c = strchr(c, '\t');
        if (c == NULL)
            return count;
        *c++ = 0;
    }
}

static int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/* Binds one field of a data file: NULL, a blob, or a text whose escapes
   are undone (the column's affinity makes a number of a numeric text). */
static void bind_field(sqlite3_stmt *s, int index, const char *field)
{
    size_t n = strlen(field), i, o = 0;
    char *value;
    if (strcmp(field, "\\N") == 0) {
        sqlite3_bind_null(s, index);
        return;
    }
    if (n >= 2 && field[0] == '\\' && field[1] == 'x' && (n - 2) % 2 == 0) {
        unsigned char *blob = (unsigned char *)sgbd_alloc((n - 2) / 2);
        int good = 1;
        for (i = 2; i + 1 < n; i += 2) {
            int high = hex_digit(field[i]), low = hex_digit(field[i + 1]);
            if (high < 0 || low < 0)
                good = 0;
            else
                blob[o++] = (unsigned char)(high * 16 + low);
        }
        if (good) {
            sqlite3_bind_blob(s, index, blob, (int)o, SQLITE_TRANSIENT);
            free(blob);
            return;
        }
        free(blob);
        o = 0;
    }
    value = (char *)sgbd_alloc(n + 1);
    for (i = 0; i < n; ++i) {
        if (field[i] == '\\' && i + 1 < n) {
            char e = field[++i];
            value[o++] = e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else {
            value[o++] = field[i];
        }
    }
    sqlite3_bind_text(s, index, value, (int)o, SQLITE_TRANSIENT);
    free(value);
}

/* Replaces the rows of a table by those of a data file, in one transaction. */
static int load_table(sqlite3 *db, const char *table, const char *path)
{
    FILE *in = fopen(path, "rb");
    struct sgbd_text line = {0, 0, 0}, sql = {0, 0, 0};
    char **fields = NULL;
    int room = 0, columns, count, i, failed = 0, row = 1;
    sqlite3_stmt *s = NULL;
    if (in == NULL) {
        complain("cannot read the data file", path, NULL);
        return -1;
    }
    if (!read_line(in, &line)) {
        fclose(in);
        free(line.data);
        complain("no line of column names in", path, NULL);
        return -1;
    }
    columns = split_fields(line.data, &fields, &room);
    text_put(&sql, "INSERT INTO ");
    put_identifier(&sql, table);
    text_put(&sql, " (");
    for (i = 0; i < columns; ++i) {
        if (i > 0)
            text_put(&sql, ", ");
        put_identifier(&sql, fields[i]);
    }
    text_put(&sql, ") VALUES (");
    for (i = 0; i < columns; ++i)
        text_put(&sql, i > 0 ? ", ?" : "?");
    text_put(&sql, ")");
    sqlite3_exec(db, "BEGIN", NULL, NULL, NULL);
    {
        struct sgbd_text clear = {0, 0, 0};
        text_put(&clear, "DELETE FROM ");
        put_identifier(&clear, table);
        failed = sqlite3_exec(db, clear.data, NULL, NULL, NULL) != SQLITE_OK;
        free(clear.data);
    }
    if (!failed && sqlite3_prepare_v2(db, sql.data, -1, &s, NULL) != SQLITE_OK)
        failed = 1;
    while (!failed && read_line(in, &line)) {
        ++row;
        count = split_fields(line.data, &fields, &room);
        if (count != columns) {
            fprintf(stderr, "dvsgbd: %s:%d: %d fields where the first line names %d\n", path, row,
                    count, columns);
            failed = 1;
            break;
        }
        sqlite3_reset(s);
        for (i = 0; i < columns; ++i)
            bind_field(s, i + 1, fields[i]);
        failed = sqlite3_step(s) != SQLITE_DONE;
    }
    if (failed)
        complain("cannot load the table", table, db);
    sqlite3_finalize(s);
    sqlite3_exec(db, failed ? "ROLLBACK" : "COMMIT", NULL, NULL, NULL);
    fclose(in);
    free(fields);
    free(line.data);
    free(sql.data);
    return failed ? -1 : 0;
}

/* The file a table check writes into: the one the harness names, then,
   when a repeated test checks the table again, that name followed by the
   number of the check, so that every check keeps its own result. */
static char *result_path(const char *file)
{
    struct sgbd_result *r;
    char *path;
    for (r = results; r != NULL && strcmp(r->path, file) != 0; r = r->next) {
    }
    if (r == NULL) {
        r = (struct sgbd_result *)sgbd_alloc(sizeof *r);
        r->path = sgbd_copy(file);
        r->uses = 0;
        r->next = results;
        results = r;
    }
    if (++r->uses == 1)
        return sgbd_copy(file);
    path = (char *)sgbd_alloc(strlen(file) + 24);
    sprintf(path, "%s.%d", file, r->uses);
    return path;
}

/* Runs an SQL script on a connected base. */
static int run_script(struct sgbd_base *b, const char *path)
{
    FILE *in = fopen(path, "rb");
    struct sgbd_text script = {0, 0, 0};
    char buffer[4096];
    size_t n;
    char *error = NULL;
    int failed;
    if (in == NULL) {
        complain("cannot read the script", path, NULL);
        return -1;
    }
    text_add(&script, "", 0);
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0)
        text_add(&script, buffer, n);
    fclose(in);
    failed = sqlite3_exec(b->db, script.data, NULL, NULL, &error) != SQLITE_OK;
    if (failed)
        fprintf(stderr, "dvsgbd: %s on %s: %s\n", path, b->name, shown(error));
    sqlite3_free(error);
    free(script.data);
    return failed ? -1 : 0;
}

/* --- The calls of the harness. --- */

void DRAVO_START_SGBD_C(int language)
{
    journal("START %d", language);
}

void DRAVO_DCL_ACCES_SGBD_C(const char *base, const char *user, const char *password,
                            const char *option)
{
    struct sgbd_base *b;
    journal("DECLARE %s user=%s password=%s option=%s", shown(base), shown(user),
            password != NULL && *password != 0 ? "given" : "none", shown(option));
    if (base == NULL || *base == 0)
        return;
    b = base_find(base);
    if (b == NULL) {
        b = (struct sgbd_base *)sgbd_alloc(sizeof *b);
        b->name = sgbd_copy(base);
        b->declared = 0;
        b->db = NULL;
        b->next = NULL;
        /* Kept in the order of declaration: tables are looked for in it. */
        if (bases == NULL) {
            bases = b;
        } else {
            struct sgbd_base *last = bases;
            while (last->next != NULL)
                last = last->next;
            last->next = b;
        }
    }
    ++b->declared;
    base_connect(b);
}

void DRAVO_UNDCL_ACCES_SGBD_C(const char *base, const char *user)
{
    struct sgbd_base *b = base != NULL ? base_find(base) : NULL;
    journal("UNDECLARE %s user=%s", shown(base), shown(user));
    if (b == NULL || b->declared == 0)
        return;
    if (--b->declared == 0)
        base_disconnect(b);
}

void DRAVO_CONNECT_SGBD_C(const char *base)
{
    struct sgbd_base *b = base != NULL ? base_find(base) : NULL;
    journal("CONNECT %s", shown(base));
    if (b != NULL && b->declared > 0)
        base_connect(b);
}

void DRAVO_DECONNECT_SGBD_C(const char *base)
{
    struct sgbd_base *b = base != NULL ? base_find(base) : NULL;
    journal("DISCONNECT %s", shown(base));
    if (b != NULL)
        base_disconnect(b);
}

void DRAVO_LOAD_SGBD_C(const char *table, const char *file, int saved)
{
    struct sgbd_base *b = table != NULL ? base_of_table(table) : NULL;
    int failed = b == NULL || file == NULL || load_table(b->db, table, file) != 0;
    journal("LOAD %s %s %d%s", shown(table), shown(file), saved, failed ? " failed" : "");
    if (b == NULL)
        complain("no connected base holds the table", table, NULL);
    /* A save, once restored, has served. */
    if (saved && !failed)
        remove(file);
}

void DRAVO_UNLOAD_SGBD_C(int item, const char *table, const char *file, int saved, int learned,
                         int kept)
{
    struct sgbd_base *b = table != NULL ? base_of_table(table) : NULL;
    /* The result of a check (not a save, not the contents kept before the
       call, not a learned file) gets a file of its own. */
    int check = item != 0 && !kept;
    char *path = file == NULL ? NULL : check && !learned ? result_path(file) : sgbd_copy(file);
    int failed = b == NULL || path == NULL || unload_table(b->db, table, path) != 0;
    journal("UNLOAD %d %s %s %d,%d,%d%s", item, shown(table), shown(path), saved, learned, kept,
            failed ? " failed" : "");
    if (b == NULL)
        complain("no connected base holds the table", table, NULL);
    else if (failed)
        complain("cannot unload the table", table, b->db);
    /* The table as the call left it is the result of its check. */
    if (check && path != NULL)
        dvu_sgbd_result(item, path);
    free(path);
}

void DRAVO_INIT_BASE_C(const char *first, const char *second)
{
    struct sgbd_base *b;
    journal("INIT_BASE %s %s", shown(first), shown(second));
    for (b = bases; b != NULL; b = b->next) {
        if (b->db == NULL)
            continue;
        if (first != NULL && *first != 0)
            run_script(b, first);
        if (second != NULL && *second != 0)
            run_script(b, second);
    }
}
