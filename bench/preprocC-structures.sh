#!/bin/sh
# Scaling of dravopreproC on structured variables typed from their
# declarations: one VAR statement over a structure of 500 to 8000 members
# (doubling) with an INIT and an EV list of one value a member, then an
# array of 64 structures of 8 to 128 members with its lists (a list holds
# at most 100 values); prints the time, peak memory and V records of each
# run. Each member is one element of the walk; the lists of a structure are
# read and aligned once per statement, so the time must grow about linearly
# with the number of elements.
# Usage: bench/preprocC-structures.sh BUILD-DIR
set -eu
build=${1:?usage: preprocC-structures.sh BUILD-DIR}
build=$(cd "$build" && pwd)
export KOLVANEDIR="$build/stage" DVUTGT="$build/stage/targets/linux-gcc" DRAVO_SUPPRESS_COPYRIGHT=1
export DVW_NO_USR_INCLUDE=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

run() {
  /usr/bin/time -f '%e %M' -o t.txt "$build/stage/bin/dravopreproC" b.ptu b.c >/dev/null 2>&1 || true
  read -r seconds kb <<EOF2
$(tail -n 1 t.txt)
EOF2
  printf ' %10s %10s %8s\n' "$seconds" "$kb" "$(grep -c '^V' b.tdc 2>/dev/null || echo 0)"
}

printf '%-10s %8s %10s %10s %8s\n' shape size seconds max-kB records
for members in 500 1000 2000 4000 8000; do
  perl -e '
    my $n = shift;
    my $list = join(",", 1 .. $n);
    print "HEADER bench, 1, x\n#struct big { ", join(" ", map { "int m$_;" } 1 .. $n), " } b;\n";
    print "BEGIN\nSERVICE S\nTEST T\nFAMILY F\nELEMENT\n";
    print "VAR b, INIT = {$list}, EV = {$list}\nEND ELEMENT\nEND TEST\nEND SERVICE\n";' "$members" > b.ptu
  printf '%-10s %8s' members "$members"
  run
done
for members in 8 16 32 64 128; do
  perl -e '
    my $n = shift;
    my $one = "{" . join(",", 1 .. $n) . "}";
    my $list = "{" . join(",", ($one) x 64) . "}";
    print "HEADER bench, 1, x\n#struct rec { ", join(" ", map { "int m$_;" } 1 .. $n), " } a[64];\n";
    print "BEGIN\nSERVICE S\nTEST T\nFAMILY F\nELEMENT\n";
    print "VAR a, INIT = $list, EV = $list\nEND ELEMENT\nEND TEST\nEND SERVICE\n";' "$members" > b.ptu
  printf '%-10s %8s' "64x" "$members"
  run
done
