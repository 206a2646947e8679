/* A small program over the SQLite library: runs each SQL script named on the
   command line in an in-memory database and prints every row it yields, or
   the error that stopped it. The exit status is the number of scripts that
   failed. */
#include <stdio.h>
#include <stdlib.h>

#include "sqlite3.h"

static int print_row(void *unused, int columns, char **values, char **names) {
  int i;
  (void)unused;
  for (i = 0; i < columns; i++)
    printf("%s%s=%s", i ? " " : "", names[i], values[i] ? values[i] : "NULL");
  printf("\n");
  return 0;
}

static char *read_script(const char *path) {
  FILE *in = fopen(path, "rb");
  char *text;
  long size;
  if (!in) return NULL;
  fseek(in, 0, SEEK_END);
  size = ftell(in);
  rewind(in);
  text = malloc((size_t)size + 1);
  if (text && fread(text, 1, (size_t)size, in) != (size_t)size) {
    free(text);
    text = NULL;
  }
  if (text) text[size] = '\0';
  fclose(in);
  return text;
}

int main(int argc, char **argv) {
  int failed = 0;
  int i;
  for (i = 1; i < argc; i++) {
    sqlite3 *db;
    char *error = NULL;
    char *script = read_script(argv[i]);
    if (!script) {
      printf("%s: cannot read\n", argv[i]);
      failed++;
      continue;
    }
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
      printf("cannot open a database\n");
      return 99;
    }
    if (sqlite3_exec(db, script, print_row, NULL, &error) != SQLITE_OK) {
      printf("%s: error: %s\n", argv[i], error ? error : "?");
      sqlite3_free(error);
      failed++;
    }
    sqlite3_close(db);
    free(script);
  }
  return failed;
}
