#!/bin/sh
# Scaling of dvspostpro: result files of 10^4 to about 10^7 records,
# doubling, read against one description; prints the time, the peak memory
# and the cost per record, and each step's time over the step before (a
# linear reader stays near 2; the blocks handed over are freed, so the peak
# memory stays flat).
#
#   bench/dvspostpro-scale.sh [BUILD-DIR] [LARGEST]   (default: build, 10240000)
#
# The run is the description of reports/system/tests/fixtures/exchange.tdc
# with its scenario "meet" repeated until the file holds the records asked
# for (about 31 records a repetition, one in eight failing); both reports
# are written (-NORO is not given).
set -e
build=${1:-build}
largest=${2:-10240000}
stage=$(cd "$build/stage" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/dvspostpro-scale.XXXXXX")
trap 'rm -rf "$work"' EXIT
export KOLVANEDIR="$stage"
cp "$src/reports/system/tests/fixtures/exchange.tdc" "$work/run.tdc"

generate() {
  perl "$src/bench/exchange-rio.pl" "$1" "$2" "$src/reports/system/tests/fixtures/exchange.rio"
}

printf '%10s %9s %9s %10s %9s\n' records seconds "peak MB" "ns/record" "x step"
records=10000
previous=""
while [ "$records" -le "$largest" ]; do
  generate "$records" "$work/run.rio"
  lines=$(wc -l <"$work/run.rio")
  /usr/bin/time -f '%e %M' -o "$work/time" "$stage/bin/dvspostpro" "$work/run" "$work/rep" >/dev/null 2>&1 || true
  set -- $(tail -n 1 "$work/time")
  seconds=$1 kb=$2
  ratio=$(if [ -n "$previous" ]; then echo "$seconds $previous" | awk '{ printf "%.2f", ($2 > 0 ? $1 / $2 : 0) }'; else echo -; fi)
  echo "$lines $seconds $kb $ratio" | awk '{ printf "%10d %9.2f %9.1f %10.0f %9s\n", $1, $2, $3 / 1024, $2 * 1e9 / $1, $4 }'
  previous=$seconds
  rm -f "$work/rep.ro" "$work/rep.rod"
  records=$((records * 2))
done
