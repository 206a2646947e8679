#!/bin/sh
# Scaling of the tested variables of dravopreproCPP: compiles generated
# scripts of 1250 to 10000 variables (50 an element: scalars, arrays with
# value lists, and arrays in loops) and scripts of one n x n array
# (n = 125 to 1000, one V record an element, the harness keeps its loops),
# doubling the work each time, and prints the time and peak memory of each
# run; both must grow linearly (the description is written as it goes).
# Usage: bench/prepro-vars.sh BUILD-DIR
set -eu
build=${1:?usage: prepro-vars.sh BUILD-DIR}
build=$(cd "$build" && pwd)
export KOLVANEDIR="$build/stage" DVUTGT="$build/stage/targets/linux-gcc" DRAVO_SUPPRESS_COPYRIGHT=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

run() {
  /usr/bin/time -f '%e %M' -o t.txt "$build/stage/bin/dravopreproCPP" b.ptu b.cc -NOANALYZE >/dev/null 2>&1 || true
  read -r seconds kb < t.txt
  records=$(grep -c '^[VA][0-9]' b.tdc || true)
  printf '%10s %10s %10s %10s\n' "$1" "$records" "$seconds" "$kb"
}

printf '%10s %10s %10s %10s\n' variables records seconds max-kB
for variables in 1250 2500 5000 10000; do
  perl -e '
    my $n = shift;
    print "HEADER bench, 1, x\nBEGIN\nSERVICE S\n  TEST T\n  FAMILY F\n";
    for my $v (0 .. $n - 1) {
      print "    ELEMENT\n" if $v % 50 == 0;
      my $k = $v % 5;
      if ($k == 0) { print "    VAR x$v, int, INIT = $v, EV = $v + 1\n"; }
      elsif ($k == 1) { print "    VAR r$v, double, INIT = 0.5, EV = 1.5, DELTA = 1%\n"; }
      elsif ($k == 2) { print "    VAR t$v\[1..4\], int, INIT = 0, EV = [1, 2, 3, 4]\n"; }
      elsif ($k == 3) { print "    VAR m$v\[0..3\]\[0..3\], int, INIT = 0, MIN = -1, MAX = 1\n"; }
      else { print "    ARRAY a$v\[1..8\], int, INIT = 0, EV = 0\n"; }
      print "    END ELEMENT\n" if $v % 50 == 49;
    }
    print "  END TEST\nEND SERVICE\n";' "$variables" > b.ptu
  run "$variables"
done

printf '\n%10s %10s %10s %10s\n' n records seconds max-kB
for n in 125 250 500 1000; do
  printf 'HEADER bench, 1, x\nBEGIN\nSERVICE S\n  TEST T\n  FAMILY F\n    ELEMENT\n    VAR a[1..%s][1..%s], int, INIT = 0, EV = 0\n    END ELEMENT\n  END TEST\nEND SERVICE\n' "$n" "$n" > b.ptu
  run "$n"
done
