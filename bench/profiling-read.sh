#!/bin/sh
# The profiling readers on generated result files of 10^4 to 10^7 records:
# profdump reads each memory-profiling (.tmf) and performance-profiling
# (.tzf) file. For every size, the processor time and the peak memory of
# one run; for every doubling of the size, the two files read in
# alternating pairs (bench/pair-time.pl) and the median ratio of their
# times, which is expected at most 2.2. The .tmf file is one test, which
# keeps one page of events: its memory stays flat.
#
#   bench/profiling-read.sh [BUILD-DIR]      (default: build)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
export KOLVANEDIR="$BUILD/stage"
PROFDUMP="$BUILD/devbin/profdump"
GEN="$ROOT/studio/profiling/tests/profgen.pl"
[ -x "$PROFDUMP" ] || { echo "no profdump in $BUILD/devbin: build first" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
perl "$GEN" corpus .

printf "%-6s %10s %9s %10s %15s\n" kind records seconds peak-KiB "doubling ratio"
for kind in tmf tzf; do
  previous=""
  for n in 10000 100000 1000000 2000000 4000000 8000000 10000000; do
    perl "$GEN" "$kind" "$n" "$n.$kind"
    set -- $(/usr/bin/time -f "%U %S %M" "$PROFDUMP" corpus.tsf "$n.$kind" 2>&1 >/dev/null | tail -1)
    seconds=$(perl -e 'printf "%.2f", $ARGV[0] + $ARGV[1]' "$1" "$2")
    peak=$3
    ratio=-
    if [ -n "$previous" ] && [ "$n" -eq $((previous * 2)) ]; then
      set -- $(RUNS=5 perl "$ROOT/bench/pair-time.pl" 5 "$PROFDUMP corpus.tsf $n.$kind" "$PROFDUMP corpus.tsf $previous.$kind")
      ratio=$3
    fi
    printf "%-6s %10s %9s %10s %15s\n" "$kind" "$n" "$seconds" "$peak" "$ratio"
    [ -n "$previous" ] && rm -f "$previous.$kind"
    previous=$n
  done
  rm -f "$previous.$kind"
done
