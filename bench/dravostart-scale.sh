#!/bin/sh
# Scaling of the C template generator: dravostartC.bin against
# gcc -fsyntax-only on generated C files of 2,000 functions and doubling
# counts. Each function takes a structure pointer and a value, updates a
# global and calls one of seven functions known by no header (so the
# unit stubs, the environments and one service a function are all
# written). The two commands are timed in alternating pairs (processor
# time, user and system) and the median of each is printed, with the
# ratio of the generator to gcc and the growth of the generator's time
# from one size to the next (at most 2.2 when doubling the file).
# Usage: bench/dravostart-scale.sh BUILD-DIR [PAIRS]
set -eu
build=${1:?usage: dravostart-scale.sh BUILD-DIR [PAIRS]}
pairs=${2:-5}
build=$(cd "$build" && pwd)
generator="$build/stage/bin/dravostartC.bin"
KOLVANEDIR="$build/stage"
DRAVO_SUPPRESS_COPYRIGHT=1
export KOLVANEDIR DRAVO_SUPPRESS_COPYRIGHT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Processor seconds of one run of the command given.
cpu() {
  /usr/bin/time -f '%U %S' -o t.txt "$@" >/dev/null 2>&1 || true
  awk '{ printf "%.3f", $1 + $2 }' t.txt
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '%9s %9s %12s %10s %8s %8s\n' functions lines dravostart-s gcc-s ratio growth
previous=""
for count in 2000 4000 8000 16000; do
  perl -e '
    my $n = shift;
    print "struct rec { int a; long b; char name[8]; };\nint total;\n";
    for (my $i = 1; $i <= $n; $i++) {
      my $h = $i % 7;
      print "int f$i(struct rec *r, int x) { total += x; r->a = x + $i; return helper$h(r->a); }\n";
    }' "$count" > gen.c
  lines=$(wc -l < gen.c)
  : > g.txt
  : > c.txt
  i=0
  while [ "$i" -lt "$pairs" ]; do
    cpu "$generator" gen.c gen.ptu >> g.txt; echo >> g.txt
    cpu gcc -fsyntax-only -w gen.c >> c.txt; echo >> c.txt
    i=$((i + 1))
  done
  g=$(median < g.txt)
  c=$(median < c.txt)
  ratio=$(awk -v a="$g" -v b="$c" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  growth=$(awk -v a="$g" -v b="$previous" 'BEGIN { if (b == "" || b == 0) print "-"; else printf "%.2f", a / b }')
  printf '%9s %9s %12s %10s %8s %8s\n' "$count" "$lines" "$g" "$c" "$ratio" "$growth"
  previous=$g
done
