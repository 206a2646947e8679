#!/bin/sh
# dravoalk on generated trees of growing file count: the cold run's time
# per doubling (at most 2.2x) and a warm run that analyses no file.
# Usage: bench/adakit-scale.sh BUILD-DIR
set -eu
build=${1:?usage: adakit-scale.sh BUILD-DIR}
export KOLVANEDIR="$build/stage"
alk="$build/stage/bin/dravoalk"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

gen() {  # gen DIR COUNT: COUNT package specs and bodies
  mkdir -p "$1"
  i=0
  while [ $i -lt "$2" ]; do
    cat > "$1/unit_$i.ads" <<ADA
with Ada.Text_IO;
package Unit_$i is
   type Rec_$i is record A, B : Integer := $i; end record;
   procedure Run (R : in out Rec_$i);
   function Sum (R : Rec_$i) return Integer;
end Unit_$i;
ADA
    cat > "$1/unit_$i.adb" <<ADA
package body Unit_$i is
   procedure Run (R : in out Rec_$i) is
   begin
      for K in 1 .. 10 loop
         if K mod 2 = 0 then R.A := R.A + K; else R.B := R.B - K; end if;
      end loop;
   end Run;
   function Sum (R : Rec_$i) return Integer is begin return R.A + R.B; end Sum;
end Unit_$i;
ADA
    i=$((i + 1))
  done
}

now() { date +%s.%N; }
prev=""
for n in 250 500 1000 2000 4000; do
  gen "$work/t$n" $n
  # Times recorded in the second of their creation are not trusted again.
  sleep 1.1
  start=$(now)
  "$alk" -s -f "$work/t$n.alk" "$work/t$n" 2>/dev/null
  cold=$(echo "$(now) - $start" | bc)
  cp "$work/t$n.alk" "$work/t$n.before"
  start=$(now)
  "$alk" "$work/t$n.alk" "$work/t$n" > "$work/warm.log" 2>&1
  warm=$(echo "$(now) - $start" | bc)
  # A warm run that analysed anything would have rewritten some time field.
  if cmp -s "$work/t$n.alk" "$work/t$n.before"; then same=yes; else same=NO; fi
  ratio=""
  [ -n "$prev" ] && ratio=$(echo "scale=2; $cold / $prev" | bc)
  printf '%5d files: cold %6.3fs%s  warm %6.3fs  warm copied every line: %s\n' \
    $((2 * n)) "$cold" "${ratio:+ (x$ratio)}" "$warm" "$same"
  prev=$cold
done
