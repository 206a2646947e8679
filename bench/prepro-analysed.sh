#!/bin/sh
# Scaling of dravopreproCPP with the code under test analysed: compiles
# generated scripts of 512 to 8k elements (doubling). Each service has a
# class of its own in the analysed header (a structure, a union and an
# array member) and 8 tests of 16 elements; each element tests one object
# whole (walked member by member) and describes two calls of one of four
# stubs. Prints time and peak memory of each run; both must grow linearly.
# (Every element checks the data of every stub of the script, so a script
# whose stubs grow with it grows its harness quadratically by design.)
# Usage: bench/prepro-analysed.sh BUILD-DIR
set -eu
build=${1:?usage: prepro-analysed.sh BUILD-DIR}
build=$(cd "$build" && pwd)
export KOLVANEDIR="$build/stage" DVUTGT="$build/stage/targets/linux-gcc" DRAVO_SUPPRESS_COPYRIGHT=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '%8s %8s %10s %10s %10s\n' elements lines seconds max-kB harness-lines
for elements in ${PREPRO_SIZES:-512 1024 2048 4096 8192 16384}; do
  perl -e '
    my $n = shift;
    my $services = int(($n + 127) / 128);
    open(my $h, ">", "b.h") or die;
    for my $s (0 .. $services - 1) {
      print $h "struct P$s { int x; double y; };\nunion U$s { int i; float f; };\n";
      print $h "class C$s { public: P$s p; U$s u; short t[4]; int run(int n); };\n";
      print $h "extern C$s obj$s;\nint read$s(int ch, int *v);\nvoid note$s(int code);\n";
    }
    close $h;
    print "HEADER bench, 1, x\n##include \"b.h\"\nBEGIN\n";
    for my $s (0 .. 3) {
      print "DEFINE STUB S$s 4\n#int read$s(int _in ch, int _out v);\n#void note$s(int _in code);\nEND DEFINE\n";
    }
    for (my $e = 0; $e < $n; ) {
      my $s = int($e / 128);
      print "SERVICE S$s\n";
      for my $t (1 .. 8) {
        print "  TEST T$t\n  FAMILY F\n";
        for my $k (1 .. 16) {
          print "    ELEMENT\n    VAR obj$s, init = {{1, 2.5}, {i => 3}, {others => 0}}, ev = init\n";
          my $b = $k % 4;
          print "    STUB S$b.read$b (1, 10)0, (2, 20)0\n    #obj$s.run(2);\n    END ELEMENT\n";
          $e++;
        }
        print "  END TEST\n";
      }
      print "END SERVICE\n";
    }' "$elements" > b.ptu
  printf '%8s %8s' "$elements" "$(wc -l < b.ptu)"
  /usr/bin/time -f '%e %M' -o t.txt "$build/stage/bin/dravopreproCPP" b.ptu b.cc >/dev/null 2>&1 || true
  read -r seconds kb <<EOF2
$(tail -n 1 t.txt)
EOF2
  printf ' %10s %10s %10s\n' "$seconds" "$kb" "$(wc -l < b.cc 2>/dev/null || echo 0)"
done
