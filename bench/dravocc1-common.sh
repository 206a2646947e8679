# Shared by the dravocc1 benchmarks (sourced): the build's staged tree, the
# linux-gcc port, a work folder removed at exit, and best-of-N timing.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
export KOLVANEDIR="$BUILD/stage"
export DVLTGT="$ROOT/ports/linux-gcc"
CC1="$KOLVANEDIR/bin/dravocc1"
[ -x "$CC1" ] || { echo "no dravocc1 in $KOLVANEDIR/bin: build first" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# best-of-N processor time (user + system) of a command, in seconds: steadier
# than wall time on a shared machine; the command's output is dropped
best() {
  n=$1
  shift
  perl -e '
    my $n = shift;
    my $best;
    open my $out, ">&", \*STDOUT or die;
    open STDOUT, ">", "/dev/null" or die;
    open STDERR, ">", "/dev/null" or die;
    for (1 .. $n) {
      my (undef, undef, $u0, $s0) = times;
      system(@ARGV) == 0 or die "failed: @ARGV\n";
      my (undef, undef, $u1, $s1) = times;
      my $d = ($u1 - $u0) + ($s1 - $s0);
      $best = $d if !defined $best || $d < $best;
    }
    open STDOUT, ">&", $out or die;
    printf "%.3f", $best;' "$n" "$@"
}

# the port's runtime sources
LIB="$DVLTGT/lib"

# a quotient of two times, two decimals
ratio() {
  perl -e 'printf "%.2f", $ARGV[0] / ($ARGV[1] || 1e-9)' "$1" "$2"
}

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
