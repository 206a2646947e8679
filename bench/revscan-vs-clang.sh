#!/bin/sh
# The code-review analyser revscan against clang -fsyntax-only on the same
# translation units: generated C units of 12,500 to 100,000 lines (each
# twice the one before: structs, typedefs, enumerations, functions with
# loops, locals, references and calls) and the SQLite amalgamation.
# revscan runs with the linux-gcc port's C files (GNU C17, the dialect given
# to clang too) and writes its object file; the two commands are timed in
# alternating pairs (processor time, user and system, of each process) and
# the median of the pairs' ratios is printed, then the growth of revscan's
# time from one generated size to the next.
# Limits: revscan at most 2x clang on every unit, at most 2.2x per doubling;
# the exit status is 1 when a limit is passed.
#
#   bench/revscan-vs-clang.sh [BUILD-DIR] [PAIRS]     (default: build, 5)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
PAIRS=${2:-5}
export KOLVANEDIR="$BUILD/stage"
export DVLTGT="$ROOT/ports/linux-gcc"
REVSCAN="$KOLVANEDIR/bin/revscan"
CLANG=$(command -v clang-14 || command -v clang)
[ -x "$REVSCAN" ] || { echo "no revscan in $KOLVANEDIR/bin: build first" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

. "$ROOT/bench/revscan-common.sh"

status=0
over() { awk -v v="$1" -v l="$2" 'BEGIN { exit !(v > l) }'; }

printf '%-24s %9s %10s %10s %7s %9s\n' unit lines revscan-s clang-s ratio doubling
previous=""
for lines in 12500 25000 50000 100000; do
  generate $lines > unit$lines.c
  set -- $(pairs "$PAIRS" "$REVSCAN" unit$lines.c unit$lines.xob gnuc.def gnuc.opp -- \
             "$CLANG" -fsyntax-only -std=gnu17 unit$lines.c)
  growth=""
  [ -n "$previous" ] && growth=$(awk -v a="$1" -v b="$previous" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1e-9) }')
  printf '%-24s %9s %10s %10s %7s %9s\n' "generated" "$(wc -l < unit$lines.c)" "$1" "$2" "$3" "$growth"
  over "$3" 2 && status=1
  [ -n "$growth" ] && over "$growth" 2.2 && status=1
  previous=$1
done

if SQLITE=$("$ROOT/build-aux/fetch-sqlite" 2>/dev/null); then
  cp "$SQLITE/sqlite3.c" "$SQLITE/sqlite3.h" .
  set -- $(pairs "$PAIRS" "$REVSCAN" sqlite3.c sqlite3.xob gnuc.def gnuc.opp -- \
             "$CLANG" -fsyntax-only -std=gnu17 sqlite3.c)
  printf '%-24s %9s %10s %10s %7s %9s\n' "sqlite3.c" "$(wc -l < sqlite3.c)" "$1" "$2" "$3" ""
  over "$3" 2 && status=1
else
  echo "sqlite3.c: the SQLite amalgamation is not available" >&2
fi
[ $status = 0 ] && echo "within the limits (2x clang, 2.2x per doubling)" || echo "a limit was passed"
exit $status
