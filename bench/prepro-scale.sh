#!/bin/sh
# Scaling of dravopreproCPP: compiles generated scripts of 1k to 64k
# elements (doubling; 8 tests of 16 elements a service, one native line an
# element) and prints the time and peak memory of each run.
# Usage: bench/prepro-scale.sh BUILD-DIR
set -eu
build=${1:?usage: prepro-scale.sh BUILD-DIR}
build=$(cd "$build" && pwd)
export KOLVANEDIR="$build/stage" DVUTGT="$build/stage/targets/linux-gcc" DRAVO_SUPPRESS_COPYRIGHT=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '%8s %8s %10s %10s\n' elements lines seconds max-kB
for elements in 1024 2048 4096 8192 16384 32768 65536; do
  perl -e '
    my $n = shift;
    print "HEADER bench, 1, x\nBEGIN\n";
    for (my $e = 0; $e < $n; ) {
      my $s = $e / 128;
      print "SERVICE S$s\n";
      for my $t (1 .. 8) {
        print "  TEST T$t LOOP 2\n  FAMILY F\n";
        for my $k (1 .. 16) {
          print "    ELEMENT\n    #calls++;\n    EXCEPTION E\n    END ELEMENT\n";
          $e++;
        }
        print "  END TEST\n";
      }
      print "END SERVICE\n";
    }' "$elements" > b.ptu
  lines=$(wc -l < b.ptu)
  /usr/bin/time -f '%e %M' -o t.txt "$build/stage/bin/dravopreproCPP" b.ptu b.cc -NOANALYZE >/dev/null 2>&1 || true
  read -r seconds kb < t.txt
  printf '%8s %8s %10s %10s\n' "$elements" "$lines" "$seconds" "$kb"
done
