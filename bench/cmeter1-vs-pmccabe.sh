#!/bin/sh
# Times cmeter1 (parsing preprocessed C, measuring every function, scanning
# the lines and Halstead counts of the sources, writing the metrics files)
# against pmccabe on the same preprocessed input, in alternating pairs: the
# SQLite amalgamation when build-aux/fetch-sqlite has it in its cache already
# (this script never downloads it), then generated sources that double in
# size; the last lines time cmeter1 on each doubled source against the one
# before it (goal: at most 2.2 times the time for twice the functions).
#
#   bench/cmeter1-vs-pmccabe.sh [BUILD-DIR]      (default: build; RUNS=5)
set -eu
. "$(dirname "$0")/dravocc1-common.sh"
METER="$KOLVANEDIR/bin/cmeter1"
[ -x "$METER" ] || { echo "no cmeter1 in $KOLVANEDIR/bin: build first" >&2; exit 1; }
command -v pmccabe >/dev/null || { echo "pmccabe is not installed (build-aux/install-deps)" >&2; exit 1; }
mkdir "$WORK/met"

row() {  # label, preprocessed file
  lines=$(wc -l < "$2")
  set -- "$1" "$lines" $(pair "$METER $2 -METRICS=$WORK/met" "pmccabe $2")
  printf "%-22s %9d %10s %10s %7s\n" "$@"
}

printf "%-22s %9s %10s %10s %7s\n" input lines "cmeter1 s" "pmccabe s" ratio
CACHE=${DV_THIRDPARTY:-${XDG_CACHE_HOME:-$HOME/.cache}/kolvane}/sqlite
if [ -s "$CACHE/sqlite3.c" ] && [ -s "$CACHE/sqlite3.h" ]; then
  gcc -std=gnu11 -E -I"$CACHE" "$CACHE/sqlite3.c" -o "$WORK/sqlite3.i"
  row "sqlite3.c" "$WORK/sqlite3.i"
else
  echo "sqlite3.c              (not in the cache of build-aux/fetch-sqlite)"
fi

n=4000
while [ $n -le 32000 ]; do
  generated_program $n > "$WORK/gen$n.c"
  gcc -std=gnu11 -E "$WORK/gen$n.c" -o "$WORK/gen$n.i"
  row "generated $n fn" "$WORK/gen$n.i"
  n=$((n * 2))
done

printf "\n%-22s %10s %10s %7s\n" "doubling" "2n s" "n s" ratio
n=4000
while [ $n -le 16000 ]; do
  set -- "$n -> $((n * 2)) fn" $(pair "$METER $WORK/gen$((n * 2)).i -METRICS=$WORK/met" "$METER $WORK/gen$n.i -METRICS=$WORK/met")
  printf "%-22s %10s %10s %7s\n" "$@"
  n=$((n * 2))
done
