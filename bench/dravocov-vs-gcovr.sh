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
  covered_runs "$name" "$flags" "$extra" "$libs" "$@"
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
  generated_program "$n" > gen$n.c
  measure "generated, $n functions" "gen$n" "" "" ""
  rm -f gen$n*.* cov gcovered ./*.o
done
