#!/bin/sh
# The Ada front end on generated closures of growing size: fe95dump loads a
# main unit whose with clauses reach every unit of the closure, beside
# `gcc -c -gnats` checking the same files. Prints, per size, the best of
# three runs of the front end, one run of gcc, and each one's ratio to the
# size before (the front end should stay within 2.2x per doubling).
# Usage: bench/feada95-parse.sh BUILD-DIR
set -eu
build=${1:?usage: feada95-parse.sh BUILD-DIR}
src=$(cd "$(dirname "$0")/.." && pwd)
export KOLVANEDIR="$build/stage"
fe="$build/devbin/fe95dump"
alk="$build/stage/bin/dravoalk"
. "$src/bench/feada95-common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

gen() {  # gen DIR COUNT: a closure of COUNT units and a main unit
  mkdir -p "$1"
  i=0
  while [ $i -lt "$2" ]; do
    withs="" uses="Integer"
    if [ $i -gt 0 ]; then
      p=$((i - 1)) h=$((i / 2))
      withs="with Unit_$p; with Unit_$h;"
      uses="Unit_$p.Count"
    fi
    cat > "$1/unit_$i.ads" <<ADA
$withs
package Unit_$i is
   subtype Count is Integer range 0 .. 1_000 + $i;
   type Kind is (Low, Mid, High);
   type Rec is record
      A, B : $uses := 1;
      K : Kind := Mid;
   end record;
   Zero : constant Rec := (A => 0, B => 0, K => Low);
   Limit : constant := 2 ** 10 + $i;
   function Sum (R : Rec) return Integer;
   procedure Scale (R : in out Rec; By : Integer := Limit / 2);
   function Pick (K : Kind) return Kind;
end Unit_$i;
ADA
    cat > "$1/unit_$i.adb" <<ADA
package body Unit_$i is
   function Sum (R : Rec) return Integer is
   begin
      return R.A + R.B;
   end Sum;
   procedure Scale (R : in out Rec; By : Integer := Limit / 2) is
   begin
      for N in 1 .. By loop
         if N mod 2 = 0 then R.A := R.A + 1; else R.B := R.B - 1; end if;
      end loop;
   end Scale;
   function Pick (K : Kind) return Kind is
   begin
      return Kind'Succ (K);
   end Pick;
end Unit_$i;
ADA
    i=$((i + 1))
  done
  last=$(($2 - 1))
  cat > "$1/main.adb" <<ADA
with Unit_$last;
procedure Main is
   R : Unit_$last.Rec := Unit_$last.Zero;
begin
   Unit_$last.Scale (R);
end Main;
ADA
}

prev_fe="" prev_gnat=""
for n in 250 500 1000 2000; do
  d="$work/c$n"
  gen "$d" $n
  "$alk" -s -f "$d.alk" "$d" > /dev/null 2>&1
  fe_time=$(best 3 "$fe" -q -body -l "$src/ports/linux-gcc/ana/ada95.alk" -l "$d.alk" MAIN)
  gnat_time=$(cd "$d" && best 1 gcc -c -gnats -gnat95 ./*.ads ./main.adb)
  printf '%4d units: fe95dump %7.3fs%s   gcc -gnats %7.3fs%s\n' "$n" "$fe_time" "$(ratio "$prev_fe" "$fe_time")" \
    "$gnat_time" "$(ratio "$prev_gnat" "$gnat_time")"
  prev_fe=$fe_time prev_gnat=$gnat_time
done
