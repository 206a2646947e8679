#!/bin/sh
# The code-review linker revlink on 100 to 5000 object files, beside
# cppcheck --enable=unusedFunction on the same sources. The generated C
# modules share a header (globals and prototypes read by every module) and
# reuse the same local names (i, n, sum, total) in every function; each
# module calls the next one, so the call tree is one chain through all.
# revscan writes the object files once (in parallel); then, for each count,
# revlink (with its report) and cppcheck are timed in alternating pairs
# (processor time of each process) and the medians printed, with the growth
# of revlink's time from one count to twice as many.
# Limit: at most 2.2x per doubling; the exit status is 1 when it is passed.
#
#   bench/revlink-scaling.sh [BUILD-DIR] [PAIRS]     (default: build, 3)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
PAIRS=${2:-3}
export KOLVANEDIR="$BUILD/stage"
export DVLTGT="$ROOT/ports/linux-gcc"
REVSCAN="$KOLVANEDIR/bin/revscan"
REVLINK="$KOLVANEDIR/bin/revlink"
[ -x "$REVLINK" ] || { echo "no revlink in $KOLVANEDIR/bin: build first" >&2; exit 1; }
command -v cppcheck > /dev/null || { echo "cppcheck is not installed" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

. "$ROOT/bench/revscan-common.sh"

MAX=5000
perl -e '
  my $max = shift;
  open my $h, ">", "shared.h" or die;
  print $h "#ifndef SHARED_H\n#define SHARED_H\n";
  print $h "extern int shared_total;\nextern int shared_limit_$_;\nint shared_helper_$_(int n);\n" for 0 .. 9;
  print $h "#endif\n";
  close $h;
  for my $k (0 .. $max - 1) {
    my $next = $k + 1;
    my $call = $k + 1 < $max ? "step_$next(value - 1)" : "shared_helper_0(value)";
    open my $c, ">", sprintf("m%05d.c", $k) or die;
    print $c <<"C";
#include "shared.h"
int step_$next(int value);
static int local_$k(int n)
{
  int i;
  int sum = 0;
  for (i = 0; i < n; i++) {
    sum += i * shared_limit_@{[$k % 10]};
  }
  return sum;
}
int step_$k(int value)
{
  int total = local_$k(value) + shared_total;
  return value > 0 ? $call + total : total;
}
C
    close $c;
  }
  open my $c, ">", "shared.c" or die;
  print $c "#include \"shared.h\"\nint shared_total;\n";
  print $c "int shared_limit_$_ = $_;\nint shared_helper_$_(int n) { return n + shared_limit_$_; }\n" for 0 .. 9;
  print $c "int main(void) { return step_0(3); }\n";
  close $c;' $MAX
ls m*.c shared.c | xargs -P "$(nproc)" -I{} sh -c 'exec "$0" {} "$(basename {} .c).xob" gnuc.def gnuc.opp > /dev/null 2>&1' "$REVSCAN"

status=0
over() { awk -v v="$1" -v l="$2" 'BEGIN { exit !(v > l) }'; }
printf '%-8s %10s %12s %7s %9s\n' files revlink-s cppcheck-s ratio doubling
previous=""
previous_n=""
for n in 100 200 400 800 1600 3200 5000; do
  ls m*.xob | head -n $((n - 1)) > list$n
  echo shared.xob >> list$n
  sed 's/\.xob$/.c/' list$n > sources$n
  set -- $(pairs "$PAIRS" "$REVLINK" @list$n -CRC=r$n.crc -- \
             cppcheck --enable=unusedFunction --quiet --file-list=sources$n)
  growth=""
  if [ -n "$previous" ] && [ $n = $((previous_n * 2)) ]; then
    growth=$(awk -v a="$1" -v b="$previous" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1e-9) }')
    over "$growth" 2.2 && status=1
  fi
  printf '%-8s %10s %12s %7s %9s\n' "$n" "$1" "$2" "$3" "$growth"
  previous=$1
  previous_n=$n
done
[ $status = 0 ] && echo "within the limit (2.2x per doubling)" || echo "the limit was passed"
exit $status
