#!/bin/sh
# Coverage reports: the time dravocov takes to report on an instrumented
# program's run (description and trace to the text report) against the time
# gcovr takes on the same run built with gcc --coverage (counts to its text
# report): on the SQLite amalgamation with a small SQL workload, then on a
# generated program at doubling sizes. Prints the times and their ratio,
# each pair timed in alternating runs.
#
#   bench/dravocov-vs-gcovr.sh [BUILD-DIR]      (default: build)
set -eu
. "$(dirname "$0")/dravocc1-common.sh"
COV="$KOLVANEDIR/bin/dravocov"
[ -x "$COV" ] || { echo "no dravocov in $KOLVANEDIR/bin: build first" >&2; exit 1; }
command -v gcovr >/dev/null || { echo "gcovr is not installed" >&2; exit 1; }
CC="gcc -std=gnu11 -w -O0"

# Builds NAME.c (with the extra flags and sources) both ways, runs both on the
# arguments, and prints one line: label, size, dravocov, gcovr, ratio.
measure() {
  label=$1 name=$2 flags=$3 extra=$4 libs=$5
  shift 5
  $CC $flags -E "$name.c" -o "$name.i"
  "$CC1" "$name.i" "${name}_cov.c" dvct.def -PROC=RET -BLOCK=LOGICAL -CALL -COUNT 2>/dev/null
  $CC $flags -c "${name}_cov.c" -o cov.o
  $CC $flags $extra cov.o "$LIB/dvcov.c" -o cov $libs
  $CC $flags --coverage -c "$name.c" -o "$name.o"
  $CC $flags --coverage $extra "$name.o" -o gcovered $libs
  rm -f run.tio ./*.gcda
  DVC_TIO_NAME=run.tio ./cov "$@" >/dev/null
  ./gcovered "$@" >/dev/null
  lines=$(wc -l < "$name.c")
  set -- $(pair "$COV $name.fdc run.tio -OUTPUT=dravocov.txt" "gcovr -r . --filter $name.c --txt -o gcovr.txt")
  printf "  %-26s %9s %10s s %10s s %8s\n" "$label" "$lines" "$1" "$2" "$3"
}

cd "$WORK"
printf "  %-26s %9s %12s %12s %8s\n" "program" "lines" "dravocov" "gcovr" "ratio"

SQLITE=$("$ROOT/build-aux/fetch-sqlite" 2>/dev/null) || SQLITE=
if [ -n "$SQLITE" ]; then
  cp "$SQLITE/sqlite3.c" .
  cat > work.sql <<'SQL'
CREATE TABLE t(a INTEGER PRIMARY KEY, b TEXT, c REAL, d INTEGER);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
INSERT INTO t(b, c, d) SELECT 'row' || i, i * 0.25, i % 97 FROM n;
CREATE INDEX td ON t(d);
SELECT d, count(*), sum(c) FROM t GROUP BY d ORDER BY 2 DESC LIMIT 3;
UPDATE t SET c = c * 2 WHERE d < 10;
DELETE FROM t WHERE a % 3 = 0;
SELECT count(*), max(b), min(c) FROM t;
SQL
  measure "SQLite amalgamation" sqlite3 "-I$SQLITE" "$ROOT/instrument/c/tests/coverage/sqlite_run.c" \
    "-lm -lpthread -ldl" work.sql
  rm -f sqlite3*.* cov gcovered ./*.o
else
  echo "  (SQLite amalgamation not available)"
fi

# A generated program: N functions of decisions, a loop and calls, all called.
for n in 250 500 1000 2000 4000; do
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
    print "  }\n  printf(\"%ld\\n\", total);\n  return 0;\n}\n";' "$n" > gen$n.c
  measure "generated, $n functions" "gen$n" "" "" ""
  rm -f gen$n*.* cov gcovered ./*.o
done
