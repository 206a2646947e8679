#!/bin/sh
# Loading of a large dynamic trace by the trace file core: a generated
# trace of LINES lines (shaped as the linux-gcc runtime writes them) and one
# twice as long are each read into the trace database by tdfdump several
# times; the median load time, the objects made and the memory they hold
# (resident memory grown by the load, per object) are printed for both, so
# the memory per object can be seen to stay put as the trace grows.
#
#   bench/tracecore-load.sh [BUILD-DIR] [LINES] [RUNS]     (build, 1000000, 5)
set -eu
build=${1:-build}
lines=${2:-1000000}
runs=${3:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
dump="$build/devbin/tdfdump"
tcf="$build/stage/lib/tracer.tcf"
[ -x "$dump" ] || { echo "no $dump: build the trace file core first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in "$lines" $((lines * 2)); do
  perl "$root/studio/viewers/tracecore/tests/tdfgen.pl" "$size" "$work/t$size.tsf" "$work/t$size.tdf"
done

perl -e '
  my ($dump, $tcf, $work, $runs, @sizes) = @ARGV;
  sub median { my @s = sort { $a <=> $b } @_; return $s[$#s / 2]; }
  printf "%-9s %10s %9s %10s %9s %12s %10s\n", "lines", "bytes", "objects", "load ms", "lines/s", "bytes/object", "resident";
  for my $size (@sizes) {
    my (@ms, @per, %last);
    for (1 .. $runs) {
      my $out = `"$dump" -tcf "$tcf" -quiet -stats "$work/t$size.tsf" "$work/t$size.tdf"`;
      die "tdfdump failed on $size lines\n" if $? != 0;
      %last = $out =~ /^(\S+) (\d+)$/mg;
      push @ms, $last{"load-ms"};
      push @per, $last{"bytes-per-object"};
    }
    my $bytes = -s "$work/t$size.tdf";
    my $ms = median(@ms);
    printf "%-9d %10d %9d %10d %9.0f %12d %9.0fM\n", $last{lines}, $bytes, $last{objects}, $ms,
      $ms ? $last{lines} / ($ms / 1000) : 0, median(@per), $last{"resident-bytes"} / 1048576;
  }
' "$dump" "$tcf" "$work" "$runs" "$lines" $((lines * 2))
