#!/bin/sh
# Throughput of the live splitter of raw result dumps (studio toolkit) on a
# dump of about 200 MB, against cat copying the same dump: both read the
# whole dump and write it out once; the splitter also routes every line by
# its record code into six files. Runs alternate in pairs; the medians and
# the median of the pairwise ratios are printed.
#
#   bench/stukit-split-vs-cat.sh [BUILD-DIR] [MEGABYTES] [PAIRS]   (build, 200, 5)
set -eu
build=${1:-build}
mb=${2:-200}
pairs=${3:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
probe="$build/devbin/splitprobe"
[ -x "$probe" ] || { echo "no $probe: build the studio toolkit first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/split"

# About 345 bytes a line on average (a few lines of 100 kB among short ones).
perl "$root/studio/framework/toolkit/tests/dumpgen.pl" 1 $((mb * 2900)) > "$work/split/dump.spt"
bytes=$(wc -c < "$work/split/dump.spt")

perl -MTime::HiRes=time -e '
  my ($probe, $work, $bytes, $pairs) = @ARGV;
  my (@split, @cat, @ratio);
  for (1 .. $pairs) {
    unlink glob("$work/split/*.{rio,tmf,tzf,tio,tdf,txt}");
    my $t = time;
    system($probe, "$work/split/dump.spt") == 0 or die "splitprobe failed\n";
    push @split, time - $t;
    $t = time;
    system("cat \"$work/split/dump.spt\" > \"$work/copy\"") == 0 or die "cat failed\n";
    push @cat, time - $t;
    push @ratio, $split[-1] / $cat[-1];
  }
  sub median { my @s = sort { $a <=> $b } @_; return $s[$#s / 2]; }
  my $mb = $bytes / 1e6;
  printf "dump: %.1f MB, %d pairs\n", $mb, $pairs;
  printf "%-10s %9s %9s\n", "", "median s", "MB/s";
  printf "%-10s %9.3f %9.1f\n", "splitter", median(@split), $mb / median(@split);
  printf "%-10s %9.3f %9.1f\n", "cat", median(@cat), $mb / median(@cat);
  printf "ratio splitter/cat (median of pairs): %.2f\n", median(@ratio);
' "$probe" "$work" "$bytes" "$pairs"
