#!/bin/sh
# Scaling of dvsmerge, in two series, each step doubling:
#  - files: 2 to 512 result files of the exchange fixture (one description),
#    each run through dvspostpro and merged, then 999 (with the description,
#    the 1000 inputs dvsmerge takes at most);
#  - -TIME: two result files of 10^4 to LARGEST records each, merged in time
#    order. Their report data are made once by dvspostpro, with the
#    repetitions moved apart in time as a real run's (bench/rod-spread.pl),
#    and handed to dvsmerge by a stand-in report generator, so this series
#    times the merge itself.
# Prints each step's time and its ratio to the step before (a linear merge
# stays near 2). dvsuml is not run: the tools directory holds dvspostpro only.
#
#   bench/dvsmerge-scale.sh [BUILD-DIR] [LARGEST]   (default: build, 640000)
set -e
build=${1:-build}
largest=${2:-640000}
stage=$(cd "$build/stage" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/dvsmerge-scale.XXXXXX")
trap 'rm -rf "$work"' EXIT
export KOLVANEDIR="$stage"
mkdir "$work/tools"
ln -s "$stage/bin/dvspostpro" "$work/tools/dvspostpro"
export DVS_DIR="$work/tools"
fixtures="$src/reports/system/tests/fixtures"
cp "$fixtures/exchange.tdc" "$work/run.tdc"
cd "$work"

step() {  # label, seconds, previous seconds
  awk -v l="$1" -v s="$2" -v p="$3" 'BEGIN { printf "%10s %9.2f %9s\n", l, s, (p == "" ? "-" : (p > 0 ? sprintf("%.2f", s / p) : "-")) }'
}

timed() {
  /usr/bin/time -f '%e' -o time.txt dvsmerge "$@" -RDD=out.rdd >log.txt 2>&1 || true
  grep -q '^Kolvane-F' log.txt && { echo "dvsmerge failed:" >&2; cat log.txt >&2; exit 1; }
  tail -n 1 time.txt
}
PATH="$stage/bin:$PATH"

echo "files: result files merged, each through dvspostpro"
printf '%10s %9s %9s\n' files seconds "x step"
n=2 previous=""
while [ "$n" -le 999 ]; do
  list=run.tdc
  i=1
  while [ "$i" -le "$n" ]; do
    [ -f "r$i.rio" ] || cp "$fixtures/exchange.rio" "r$i.rio"
    list="$list,r$i.rio"
    i=$((i + 1))
  done
  seconds=$(timed "$list")
  step "$n" "$seconds" "$previous"
  previous=$seconds
  n=$((n == 512 ? 999 : n * 2))
done
rm -f r*.rio r*.ro r*.rod

# From here on the report generator hands back the report data made above.
rm tools/dvspostpro
cat >tools/dvspostpro <<'SH'
#!/bin/sh
cp "$2.spread" "$2.rod"
SH
chmod +x tools/dvspostpro
echo "-TIME: two result files of growing length, merged by time"
printf '%10s %9s %9s\n' records seconds "x step"
records=10000 previous=""
while [ "$records" -le "$largest" ]; do
  for f in a b; do
    perl "$src/bench/exchange-rio.pl" "$records" $f.rio "$fixtures/exchange.rio"
    "$stage/bin/dvspostpro" $f.rio $f -TDC=run.tdc -NORO >/dev/null 2>&1 || true
    perl "$src/bench/rod-spread.pl" $f.rod $f.spread
  done
  seconds=$(timed run.tdc,a.rio,b.rio -TIME)
  step "$records" "$seconds" "$previous"
  previous=$seconds
  records=$((records * 2))
done
