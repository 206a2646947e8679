#!/bin/sh
# dravoada -COND=MODIFIED on generated Ada files with a growing number of
# decisions (short-circuit and plain operators, four to six conditions
# each): the time of each doubling, at most 2.2x.
# Usage: bench/dravoada-cond.sh BUILD-DIR
set -eu
build=${1:?usage: dravoada-cond.sh BUILD-DIR}
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/.." && pwd)
export KOLVANEDIR="$build/stage" DVLTGT="$src/ports/linux-gcc"
ada="$build/stage/bin/dravoada"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

gen() {  # gen FILE COUNT: one package body of COUNT procedures of three decisions each
  {
    echo "package body Dec is"
    i=0
    while [ $i -lt "$2" ]; do
      cat <<ADA
   procedure P$i (A, B, C, D : Boolean; X : in out Integer) is
   begin
      if (A and then B) or else (C and not D) then
         X := X + 1;
      elsif A xor (B or C) xor D then
         X := X - 1;
      end if;
      while X > $i and (A or else (B and then C)) and not D loop
         X := X / 2;
      end loop;
   end P$i;
ADA
      i=$((i + 1))
    done
    echo "end Dec;"
  } > "$1"
  printf 'package Dec is\nend Dec;\n' > "${1%.adb}.ads"
  printf '"%s" DEC SPEC\n' "${1%.adb}.ads" > "${1%.adb}.alk"
}

# now, best RUNS COMMAND... (the fastest of RUNS runs) and ratio.
. "$src/bench/feada95-common.sh"

for flags in "-COND=MODIFIED" "-COND=FORCEEVALUATION"; do
  echo "dravoada $flags"
  prev=""
  for n in 250 500 1000 2000 4000; do
    f="$work/dec$n/dec.adb"
    mkdir -p "$work/dec$n"
    gen "$f" $n
    t=$(best 3 "$ada" "$f" "$work/dec$n/out.adb" -LINK="$work/dec$n/dec.alk" -FDCNAME="$work/dec$n/dec.fdc" $flags)
    ratio=""
    [ -n "$prev" ] && ratio=$(echo "scale=2; $t / $prev" | bc)
    printf '%6d decisions: %7.3fs%s\n' $((n * 3)) "$t" "${ratio:+ (x$ratio)}"
    prev=$t
  done
done
