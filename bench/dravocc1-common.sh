# Shared by the dravocc1 benchmarks (sourced): the build's staged tree, the
# linux-gcc port, a work folder removed at exit, and timing in alternating
# pairs.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
export KOLVANEDIR="$BUILD/stage"
export DVLTGT="$ROOT/ports/linux-gcc"
CC1="$KOLVANEDIR/bin/dravocc1"
[ -x "$CC1" ] || { echo "no dravocc1 in $KOLVANEDIR/bin: build first" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# pair 'COMMAND A' 'COMMAND B': the two timed in alternating runs (RUNS of
# them, 5 unless set; bench/pair-time.pl), printing the median processor
# times of A and B and the median of the per-pair ratios A/B
pair() {
  perl "$ROOT/bench/pair-time.pl" "${RUNS:-5}" "$1" "$2"
}

# the port's runtime sources
LIB="$DVLTGT/lib"

# the SQLite amalgamation copied into the work folder (now the current
# folder) and preprocessed into sqlite3.i, with the SQL workload driver and
# the compile line of the SQLite benchmarks; $lines is its preprocessed size
sqlite_setup() {
  SQLITE=$("$ROOT/build-aux/fetch-sqlite" 2>/dev/null) || { echo "SQLite amalgamation not available" >&2; exit 1; }
  cd "$WORK"
  cp "$SQLITE/sqlite3.c" .
  DRIVER="$ROOT/instrument/c/tests/coverage/sqlite_run.c"
  CC="gcc -std=gnu11 -w -O0 -I$SQLITE"
  $CC -E sqlite3.c -o sqlite3.i
  lines=$(wc -l < sqlite3.i)
}

# The workload of the SQLite benchmarks on ROWS rows (inserts, indexes,
# joins, aggregates and updates), as SQL on standard output.
workload_sql() {
  cat <<SQL
CREATE TABLE t(a INTEGER PRIMARY KEY, b TEXT, c REAL, d INTEGER);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1)
INSERT INTO t(b, c, d) SELECT 'row' || i, i * 0.25, i % 97 FROM n;
CREATE INDEX td ON t(d);
CREATE TABLE u AS SELECT d, count(*) AS n, sum(c) AS s FROM t GROUP BY d;
SELECT count(*), sum(n), round(sum(s), 2) FROM u;
SELECT t.d, count(*) FROM t JOIN u ON u.d = t.d WHERE t.a % 1000 = 0 GROUP BY t.d ORDER BY 2 DESC LIMIT 3;
UPDATE t SET c = c * 2 WHERE d < 10;
DELETE FROM t WHERE a % 3 = 0;
SELECT count(*), max(b), min(c) FROM t;
SQL
}

# A generated C program of N functions (decisions, a loop, a switch and
# calls, all called), on standard output.
generated_program() {
  perl -e '
    my $n = shift;
    print "#include <stdio.h>\n#include <stdlib.h>\n";
    for my $i (0 .. $n - 1) {
      my $callee = $i ? "f" . ($i - 1) . "(x / 2, y)" : "x";
      print "static int f$i(int x, int y)\n{\n  int s = 0;\n  int k;\n";
      print "  if (x > $i % 7)\n    s += x;\n  else\n    s -= y;\n";
      print "  for (k = 0; k < (x & 3); k++)\n    s += k;\n";
      print "  switch (y % 3)\n  {\n  case 0:\n    s++;\n    break;\n  case 1:\n    s--;\n    break;\n  default:\n    break;\n  }\n";
      print "  if (y > 100)\n    return s;\n";
      print "  return s + ($i % 5 == 0 ? $callee : 0);\n}\n\n";
    }
    print "int main(int argc, char **argv)\n{\n  long total = 0;\n  int r;\n  for (r = 0; r < 3; r++)\n  {\n";
    print "    total += f$_(argc + r, r * 50);\n" for 0 .. $n - 1;
    print "  }\n  printf(\"%ld\\n\", total);\n  return 0;\n}\n";' "$1"
}

# A small program over the SQLite library that prints what a query returns,
# on standard output.
sqlite_program() {
  cat <<'C'
#include <stdio.h>
#include "sqlite3.h"
static int row(void *n, int argc, char **argv, char **names) {
  (void)n; (void)names;
  for (int i = 0; i < argc; i++) printf("%s%s", i ? " " : "", argv[i] ? argv[i] : "NULL");
  printf("\n");
  return 0;
}
int main(void) {
  sqlite3 *db;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) return 1;
  const char *sql =
    "CREATE TABLE t(a INTEGER PRIMARY KEY, b TEXT);"
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000)"
    " INSERT INTO t SELECT x, printf('row %d', x) FROM c;"
    "SELECT count(*), sum(a), max(b) FROM t WHERE a % 7 = 3;";
  int rc = sqlite3_exec(db, sql, row, 0, 0);
  sqlite3_close(db);
  return rc;
}
C
}

# covered_runs NAME 'FLAGS' 'EXTRA SOURCES' 'LIBRARIES' ARGUMENTS...: in the
# current folder, builds NAME.c with dravocc1's probes in count mode
# (-PROC=RET -BLOCK=LOGICAL -CALL -COUNT; the program cov, its trace run.tio)
# and with gcc --coverage (the program gcovered), and runs both once on the
# arguments; $CC is the compiler line.
covered_runs() {
  name=$1 flags=$2 extra=$3 libs=$4
  shift 4
  $CC $flags -E "$name.c" -o "$name.i"
  "$CC1" "$name.i" "${name}_cov.c" dvct.def -PROC=RET -BLOCK=LOGICAL -CALL -COUNT 2>/dev/null
  $CC $flags -c "${name}_cov.c" -o cov.o
  $CC $flags $extra cov.o "$LIB/dvcov.c" -o cov $libs
  $CC $flags --coverage -c "$name.c" -o "$name.o"
  $CC $flags --coverage $extra "$name.o" -o gcovered $libs
  rm -f run.tio ./*.gcda
  DVC_TIO_NAME=run.tio ./cov "$@" > /dev/null
  ./gcovered "$@" > /dev/null
}
