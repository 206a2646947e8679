#!/bin/sh
# The memory-profiling window offscreen on generated result files of 10^5
# to 10^7 records (one test, events with their frames and blocks): the
# seconds to the first page shown (the whole file read once, one page of
# 500 events kept, tree and report built) and of an event-mask change (tree
# and report rebuilt from the page). For every doubling of the size, the two
# loads run as whole processes in alternating pairs (bench/pair-time.pl)
# and the median ratio of their times is printed; it is expected at most
# 2.2. The mask change does not grow with the file.
#
#   bench/svi-open.sh [BUILD-DIR]      (default: build)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
export KOLVANEDIR="$BUILD/stage" QT_QPA_PLATFORM=offscreen
BENCH="$BUILD/devbin/svi_bench"
GEN="$ROOT/studio/profiling/tests/profgen.pl"
[ -x "$BENCH" ] || { echo "no svi_bench in $BUILD/devbin: build first" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
perl "$GEN" corpus .

printf "%10s %10s %9s %9s %15s\n" records events open-s mask-s "doubling ratio"
previous=""
for n in 100000 1000000 2000000 4000000 8000000 10000000; do
  perl "$GEN" tmf "$n" "$n.tmf"
  set -- $("$BENCH" corpus.tsf "$n.tmf" 2>/dev/null | sed 's/[a-z]*=//g')
  ratio=-
  if [ -n "$previous" ] && [ "$n" -eq $((previous * 2)) ]; then
    set -- "$@" $(perl "$ROOT/bench/pair-time.pl" 3 "$BENCH corpus.tsf $n.tmf" "$BENCH corpus.tsf $previous.tmf")
    ratio=$6
  fi
  printf "%10s %10s %9s %9s %15s\n" "$n" "$1" "$2" "$3" "$ratio"
  [ -n "$previous" ] && rm -f "$previous.tmf"
  previous=$n
done
rm -f "$previous.tmf"
