#!/bin/sh
# Scaling of dravopreproC with the code under test analysed: compiles
# generated scripts of 1k to 32k elements (doubling; 8 tests of 16 elements
# a service, one check and one native line an element, and 16 native
# declarations before each service, so that the declarations analysed grow
# with the script) and prints the time and peak memory of each run, with
# analysis and with -NOANALYZE; both must grow linearly. Then one script
# whose native lines include the SQLite header (from build-aux/fetch-sqlite).
# Usage: bench/preprocC-scale.sh BUILD-DIR
set -eu
build=${1:?usage: preprocC-scale.sh BUILD-DIR}
build=$(cd "$build" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
export KOLVANEDIR="$build/stage" DVUTGT="$build/stage/targets/linux-gcc" DRAVO_SUPPRESS_COPYRIGHT=1
export DVW_NO_USR_INCLUDE=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

run() {
  /usr/bin/time -f '%e %M' -o t.txt "$build/stage/bin/dravopreproC" b.ptu b.c "$@" >/dev/null 2>&1 || true
  read -r seconds kb <<EOF2
$(tail -n 1 t.txt)
EOF2
  printf ' %10s %10s' "$seconds" "$kb"
}

printf '%8s %8s %12s %10s %12s %10s\n' elements lines analysed-s max-kB noanalyze-s max-kB
for elements in 1024 2048 4096 8192 16384 32768; do
  perl -e '
    my $n = shift;
    print "HEADER bench, 1, x\nBEGIN\n";
    for (my $e = 0; $e < $n; ) {
      my $s = $e / 128;
      print "#struct rec_${s}_$_ { int a; double b[4]; char *name; };\n" for 1 .. 8;
      print "#extern int value_${s}_$_; extern int calls;\n" for 1 .. 8;
      print "SERVICE S$s\n";
      for my $t (1 .. 8) {
        print "  TEST T$t LOOP 2\n  FAMILY F\n";
        for my $k (1 .. 16) {
          print "    ELEMENT\n    VAR calls, int, INIT = 0, EV = 1\n    #calls++;\n    END ELEMENT\n";
          $e++;
        }
        print "  END TEST\n";
      }
      print "END SERVICE\n";
    }' "$elements" > b.ptu
  printf '%8s %8s' "$elements" "$(wc -l < b.ptu)"
  run
  run -NOANALYZE
  printf '\n'
done

sqlite=$("$source_dir/build-aux/fetch-sqlite")
cp "$sqlite/sqlite3.h" .
printf 'HEADER bench, 1, x\n##include "sqlite3.h"\n#int r;\nBEGIN\nSERVICE S\nTEST T\nFAMILY F\nELEMENT\nVAR r, int, INIT = 0, EV = 0\nEND ELEMENT\nEND TEST\nEND SERVICE\n' > b.ptu
printf '%-17s' "sqlite3.h ($(wc -l < sqlite3.h) lines)"
run
printf '\n'
