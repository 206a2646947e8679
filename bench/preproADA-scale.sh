#!/bin/sh
# Scaling of dravopreproADA: compiles scripts of 1000 to 16000 VAR statements
# on the components of a 50-component record (50 an element), doubling the
# count each time, and prints the time (the least of three runs) and peak
# memory of each compilation,
# the ratio to the previous size (a doubling should cost at most 2.2 times),
# and the time gnat takes to compile the harness of 4000 (the compilation of
# the script should stay below it).
# Usage: bench/preproADA-scale.sh BUILD-DIR
set -eu
build=${1:?usage: preproADA-scale.sh BUILD-DIR}
build=$(cd "$build" && pwd)
port="$build/stage/targets/linux-gcc"
export KOLVANEDIR="$build/stage" DVLTGT="$port" DRAVO_SUPPRESS_COPYRIGHT=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

perl -e '
  print "package Wide is\n   type Record_50 is record\n";
  print "      C$_ : Integer := 0;\n" for 1 .. 50;
  print "   end record;\n   R : Record_50;\n   procedure Touch;\nend Wide;\n";' > wide.ads
printf 'package body Wide is\n   procedure Touch is\n   begin\n      R.C1 := R.C1 + 1;\n   end Touch;\nend Wide;\n' > wide.adb
"$build/stage/bin/dravoalk" -s units.alk .

# least_time BASE SIZE: compiles BASE.ptu three times and prints the size,
# the least time, the peak memory and the ratio to the previous size.
least_time() {
  seconds=
  for k in 1 2 3; do
    /usr/bin/time -f '%e %M' -o t.txt "$build/stage/bin/dravopreproADA" "$1.ptu" "$1.ada" . -ADALINK=units.alk \
      -STANDARD="$port/ana/ada95.alk" > "$1.log" 2>&1 || { cat "$1.log"; exit 1; }
    read -r s kb < t.txt
    if [ -z "$seconds" ] || awk -v a="$s" -v b="$seconds" 'BEGIN { exit !(a < b) }'; then seconds=$s; fi
  done
  ratio=-
  [ -n "$previous" ] && ratio=$(awk -v a="$seconds" -v b="$previous" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
  printf '%8s %10s %10s %8s\n' "$2" "$seconds" "$kb" "$ratio"
  previous=$seconds
}

printf '%8s %10s %10s %8s\n' vars seconds max-kB ratio
previous=
for vars in 1000 2000 4000 8000 16000; do
  perl -e '
    my $n = shift;
    print "HEADER wide, 1, 1\n#WITH Wide;\nBEGIN\nSERVICE S\n  TEST T\n  FAMILY F\n";
    for my $v (0 .. $n - 1) {
      my $c = $v % 50 + 1;
      print "    ELEMENT\n" if $c == 1;
      print "    VAR Wide.R.C$c, INIT = $v, EV = $v\n";
      print "    #Wide.Touch;\n    END ELEMENT\n" if $c == 50;
    }
    print "  END TEST\nEND SERVICE\n";' "$vars" > b.ptu
  least_time b "$vars"
  if [ "$vars" = 4000 ]; then
    mkdir h4000 && cp b.ada b_var_simule.ada b_var_simule_B.ada b_fct_simule.ada h4000/
  fi
done

# Stubs: a package of 250 to 4000 procedures, every one stubbed (the
# completion of an empty DEFINE STUB block) and one call of each described
# (50 STUB instructions an element).
printf '%8s %10s %10s %8s\n' stubs seconds max-kB ratio
previous=
for stubs in 250 500 1000 2000 4000; do
  perl -e '
    my $n = shift;
    open(my $s, ">", "many.ads") or die;
    print $s "package Many is\n";
    print $s "   procedure P$_ (X : in Integer; Y : out Integer);\n" for 1 .. $n;
    print $s "end Many;\n";
    close $s;
    print "HEADER wide, 1, 1\n#WITH Wide;\nBEGIN\nDEFINE STUB Many\nEND DEFINE\nSERVICE S\n  TEST T\n  FAMILY F\n";
    for my $v (1 .. $n) {
      print "    ELEMENT\n    VAR Wide.R.C1, INIT = 0, EV = 1\n" if $v % 50 == 1;
      print "    STUB Many.P$v ($v, $v)\n";
      print "    #Wide.Touch;\n    END ELEMENT\n" if $v % 50 == 0;
    }
    print "  END TEST\nEND SERVICE\n";' "$stubs" > s.ptu
  "$build/stage/bin/dravoalk" -s units.alk . > /dev/null
  least_time s "$stubs"
done
rm -f many.ads
"$build/stage/bin/dravoalk" -s units.alk . > /dev/null

# gnat on the largest harness: its main unit, with the runtime and the unit.
mkdir obj
"$build/stage/bin/dravochop" -w h4000/b.ada h4000/b_var_simule.ada h4000/b_var_simule_B.ada \
  h4000/b_fct_simule.ada obj > /dev/null
cp wide.ads wide.adb obj/
cd obj
/usr/bin/time -f '%e' -o ../g.txt gnatmake -q -gnat95 -c b.adb -aI"$port/lib/ada" > /dev/null 2>&1
printf 'gnat on the harness of 4000 VAR: %s seconds\n' "$(cat ../g.txt)"
