#!/bin/sh
# Times dravocc1 (the C instrumentor: parsing preprocessed C and inserting
# its default probes of functions and blocks) against gcc -O0 -c of the same
# preprocessed input, in alternating pairs: the SQLite amalgamation, then
# generated sources that double in size, so that the ratio and the growth
# with input size can be read off.
#
#   bench/dravocc1-vs-gcc.sh [BUILD-DIR]      (default: build)
set -eu
. "$(dirname "$0")/dravocc1-common.sh"

row() {  # label, preprocessed file
  lines=$(wc -l < "$2")
  set -- "$1" "$lines" $(pair "$CC1 $2 $WORK/out.c dvct.def -FDCDIR=$WORK" "gcc -std=gnu11 -w -O0 -c $2 -o $WORK/out.o")
  printf "%-22s %9d %10s %12s %7s\n" "$@"
}

printf "%-22s %9s %10s %12s %7s\n" input lines "dravocc1 s" "gcc -O0 -c s" ratio
SQLITE=$("$ROOT/build-aux/fetch-sqlite" 2>/dev/null) || SQLITE=
if [ -n "$SQLITE" ] && [ -s "$SQLITE/sqlite3.c" ]; then
  gcc -std=gnu11 -E -I"$SQLITE" "$SQLITE/sqlite3.c" -o "$WORK/sqlite3.i"
  row "sqlite3.c" "$WORK/sqlite3.i"
else
  echo "sqlite3.c              (not available)"
fi

# Generated sources: n functions with declarations, loops, switches and calls.
generate() {
  perl -e '
    my $n = shift;
    print "#include <stdio.h>\n#include <string.h>\n";
    print "struct rec { int id; char name[16]; double w; };\n";
    for my $i (0 .. $n - 1) {
      print "static int f$i(struct rec *r, int k) {\n";
      print "  int s = 0;\n  for (int j = 0; j < k; j++) {\n";
      print "    switch ((j + $i) % 3) { case 0: s += r->id; break; case 1: s -= j; break; default: s ^= k; }\n";
      print "    if (s > 1000 && strlen(r->name) > 2) s = s / 2; else s += (int)r->w;\n  }\n";
      print "  return s > 0 ? s : -s;\n}\n";
    }
    print "int main(void) {\n  struct rec r = { 1, \"abc\", 2.5 };\n  long t = 0;\n";
    print "  t += f$_(&r, 3);\n" for 0 .. $n - 1;
    print "  printf(\"%ld\\n\", t);\n  return 0;\n}\n";' "$1" > "$WORK/gen.c"
  gcc -std=gnu11 -E "$WORK/gen.c" -o "$WORK/gen$1.i"
}
n=1000
while [ $n -le 32000 ]; do
  generate $n
  row "generated $n fn" "$WORK/gen$n.i"
  n=$((n * 2))
done
