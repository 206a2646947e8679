#!/bin/sh
# The alignment of source lines with their preprocessed lines in the
# annotated structure, on lines full of macro uses: each use of A (which
# expands to "(x + x)") could resume at any later "+", so an alignment that
# forgot what it had tried would double its work with every use. Sources of
# 20 such lines with 50 to 800 uses a line; the time should grow no faster
# than the square of the uses.
#
#   bench/cond-align.sh [BUILD-DIR]      (default: build)
set -eu
. "$(dirname "$0")/dravocc1-common.sh"
cd "$WORK"
echo "annotated structure of 20 lines of N macro uses (-BLOCK -COND)"
for n in 50 100 200 400 800; do
  perl -e '
    my $n = shift;
    print "#define A (x + x)\nint f(int x)\n{\n  int y = 0;\n";
    print "  if (x > $_) y = ", join(" + ", ("A") x $n), ";\n" for 1 .. 20;
    print "  return y;\n}\n";' "$n" > m$n.c
  gcc -E m$n.c -o m$n.i
  set -- $(pair "$CC1 m$n.i m$n.out.c dvct.def -BLOCK -COND" "$CC1 m$n.i m$n.out.c dvct.def -BLOCK -COND -NOCVI")
  printf "  N = %4d   %7s s without the structure, %7s s with it\n" "$n" "$2" "$1"
done
