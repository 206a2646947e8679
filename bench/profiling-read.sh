#!/bin/sh
# The profiling readers on generated result files of 10^4 to 10^7 records:
# profdump reads each memory-profiling (.tmf) and performance-profiling
# (.tzf) file; the median processor time and peak memory of three runs per size, and
# for each doubling of the size the ratio of the times (at most 2.2 is
# expected; the .tmf file is one test, which keeps one page of events, so
# its memory stays flat).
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

# median of three runs: "processor-seconds peak-KiB" (user and system time:
# a busy machine stretches the wall clock, not these)
measure() {
  for i in 1 2 3; do
    /usr/bin/time -f "%U %S %M" "$PROFDUMP" corpus.tsf "$1" 2>&1 >/dev/null | tail -1
  done | awk '{ printf "%.2f %s\n", $1 + $2, $3 }' | sort -n | sed -n 2p
}

printf "%-6s %10s %9s %10s %7s\n" kind records seconds peak-KiB ratio
for kind in tmf tzf; do
  previous="" previous_n=""
  for n in 10000 100000 1000000 2000000 4000000 8000000 10000000; do
    perl "$GEN" "$kind" "$n" "big.$kind"
    set -- $(measure "big.$kind")
    # the ratio of a doubling only
    ratio=$(perl -e 'printf "%s", $ARGV[1] && $ARGV[2] == 2 * $ARGV[3] ? sprintf("%.2f", $ARGV[0] / $ARGV[1]) : "-"' \
      "$1" "${previous:-0}" "$n" "${previous_n:-0}")
    printf "%-6s %10s %9s %10s %7s\n" "$kind" "$n" "$1" "$2" "$ratio"
    previous=$1 previous_n=$n
    rm -f "big.$kind"
  done
done
