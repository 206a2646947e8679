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
