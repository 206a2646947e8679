#!/bin/sh
# The component selection page of the testing wizards and its testability
# metrics graph, offscreen, on 625 to 5,000 units of a C project: each run
# fills the page with the units and their metric cells, shows it, opens the
# graph dialog on them and lays it out (the boxes placed and grouped). For
# every doubling the two sizes run as whole processes in alternating pairs
# (bench/pair-time.pl) and the median ratio of their processor times is
# printed; it is expected at most 2.2. The milliseconds the program itself
# measures (page, page and graph) are printed beside, from one run.
#
#   bench/tagview-open.sh [BUILD-DIR] [RUNS]     (default: build, 5)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
RUNS=${2:-5}
export KOLVANEDIR="$BUILD/stage" QT_QPA_PLATFORM=offscreen
BENCH="$BUILD/devbin/tagview-bench"
[ -x "$BENCH" ] || { echo "no tagview-bench in $BUILD/devbin: build first" >&2; exit 1; }

printf "%8s %9s %16s %15s\n" units page-ms page+graph-ms "doubling ratio"
previous=""
for n in 625 1250 2500 5000; do
  set -- $("$BENCH" "$n" 2>/dev/null | sed 's/[^0-9 ]//g')
  page=$2
  total=$3
  ratio=-
  if [ -n "$previous" ]; then
    set -- $(perl "$ROOT/bench/pair-time.pl" "$RUNS" "$BENCH $n" "$BENCH $previous")
    ratio=$3
  fi
  printf "%8s %9s %16s %15s\n" "$n" "$page" "$total" "$ratio"
  previous=$n
done
