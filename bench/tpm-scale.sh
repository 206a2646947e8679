#!/bin/sh
# The test-process database and monitor at scale: 1000 keys and N, then 2N
# records of 20 fields (N = 100000 by default), each size run in alternation
# RUNS times (3). Prints the medians of write latency per record, a deletion
# rebuild, loading one curve and painting the chart, and the ratio 2N / N of
# each (the goal: at most 2.2).
#   bench/tpm-scale.sh BUILD-DIR [N] [RUNS]
build=${1:?usage: tpm-scale.sh BUILD-DIR [N] [RUNS]}
n=${2:-100000}
runs=${3:-3}
bench=$build/devbin/tpm-bench
[ -x "$bench" ] || { echo "no $bench: build the target tpm-bench" >&2; exit 1; }
out=$(mktemp)
i=0
while [ $i -lt "$runs" ]; do
  printf 'A %s\n' "$("$bench" "$n" 1000)" >>"$out"
  printf 'B %s\n' "$("$bench" $((2 * n)) 1000)" >>"$out"
  i=$((i + 1))
done
perl -e '
  my (%v, @names) = ();
  @names = ("write us/record", "rebuild s", "load s", "paint s");
  while (<>) { my ($side, @x) = split; push @{$v{$side}[$_]}, $x[$_] for 0 .. $#x; }
  sub median { my @s = sort { $a <=> $b } @_; $s[$#s / 2] }
  printf "%-16s %12s %12s %8s\n", "measure", "N", "2N", "ratio";
  for my $i (0 .. $#names) {
    my ($a, $b) = (median(@{$v{A}[$i]}), median(@{$v{B}[$i]}));
    my $ratio = $i == 0 ? $b / $a * 2 : $b / $a;
    printf "%-16s %12.3f %12.3f %8.2f\n", $names[$i], $a, $b, $ratio;
  }
  print "(write: the ratio of the whole writing time)\n";' "$out"
rm -f "$out"
