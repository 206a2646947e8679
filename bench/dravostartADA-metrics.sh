#!/bin/sh
# dravostartADA -METRICS (the Ada metrics pass and the metrics file writer)
# on generated Ada package bodies of growing length, beside cloc on the same
# file: processor time of each size in alternating pairs (pair-time.pl), the
# ratio of ours to cloc's, and the cost of each doubling of ours (goal: at
# most x2.2). adameter runs the same pass: its figure is shown for the
# largest size.
# Usage: bench/dravostartADA-metrics.sh BUILD-DIR [RUNS]
set -eu
build=${1:?usage: dravostartADA-metrics.sh BUILD-DIR [RUNS]}
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/.." && pwd)
export KOLVANEDIR="$build/stage" DVLTGT="$src/ports/linux-gcc" DRAVO_SUPPRESS_COPYRIGHT=1
start="$build/stage/bin/dravostartADA"
meter="$build/stage/bin/adameter"
command -v cloc >/dev/null || { echo "cloc is not installed (build-aux/install-deps)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

gen() {  # gen DIR COUNT: package Big, its body of COUNT procedures, a link file
  {
    echo "-- Generated: $2 procedures."
    echo "package body Big is"
    i=0
    while [ $i -lt "$2" ]; do
      cat <<ADA

   procedure P$i (X : in out Integer; Done : Boolean) is
      Limit : constant Integer := $i;  -- a mixed line
   begin
      if X > Limit and then not Done then
         X := X - 1;
      elsif X = 0 then
         X := 1;
      else
         null;
      end if;
      for K in 1 .. 3 loop
         exit when X > 1000 or else Done;
         case X mod 3 is
            when 0 => X := X + K;
            when others => null;
         end case;
      end loop;
      declare
         T : Integer := X;
      begin
         while T > 10 loop
            T := T / 2;
         end loop;
         X := T;
      exception
         when Constraint_Error => X := 0;
      end;
   end P$i;
ADA
      i=$((i + 1))
    done
    echo "end Big;"
  } > "$1/big.adb"
  printf 'package Big is\nend Big;\n' > "$1/big.ads"
  printf '"big.ads" BIG SPEC\n' > "$1/big.alk"
}

prev=""
for n in 250 500 1000 2000 4000; do
  d="$work/big$n"
  mkdir -p "$d/met"
  gen "$d" $n
  cd "$d"
  "$start" big.adb big.ptu -METRICS=met -ADALINK=big.alk -STANDARD=$DVLTGT/ana/ada95.alk >/dev/null 2>&1 || true
  [ -s met/big.adb.met ] || { echo "dravostartADA -METRICS wrote no metrics file"; exit 1; }
  set -- $(perl "$here/pair-time.pl" "$runs" "$start big.adb big.ptu -METRICS=met -ADALINK=big.alk -STANDARD=$DVLTGT/ana/ada95.alk" \
           "cloc --quiet big.adb")
  ratio=""
  [ -n "$prev" ] && ratio=$(echo "scale=2; $1 / $prev" | bc)
  printf '%6d lines: dravostartADA -METRICS %7.3fs%s, cloc %7.3fs (ours / cloc x%s)\n' \
    "$(wc -l < big.adb)" "$1" "${ratio:+ (doubling x$ratio)}" "$2" "$3"
  prev=$1
done
set -- $(perl "$here/pair-time.pl" "$runs" "$meter big.adb -ADALINK=big.alk -OUTPUT_DIR=met" "cloc --quiet big.adb")
printf 'adameter on the largest: %.3fs, cloc %.3fs (x%s)\n' "$1" "$2" "$3"
