#!/bin/sh
# Overload resolution of the Ada front end on generated closures of growing
# size: fe95xref resolves every name of a main specification whose with
# clauses reach every unit of the closure (a fifth of each unit's names
# overloaded, one of them by the result type alone; a 5,000-literal
# enumeration; a 500-component record with a full aggregate; an instance of a
# generic package and a task type in every unit), then the body of the main
# package (a task body with accept, select and loops over the closure's
# instances), beside `gcc -c -gnatc` analysing the same closure. Prints, per size, the best of
# three runs of the front end, one run of gcc, and each one's ratio to the
# size before (the front end should stay within 2.2x per doubling).
# Usage: bench/feada95-xref.sh BUILD-DIR
set -eu
build=${1:?usage: feada95-xref.sh BUILD-DIR}
src=$(cd "$(dirname "$0")/.." && pwd)
export KOLVANEDIR="$build/stage"
fe="$build/devbin/fe95xref"
alk="$build/stage/bin/dravoalk"
. "$src/bench/feada95-common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

gen() {  # gen DIR COUNT: a closure of COUNT units and a main specification
  mkdir -p "$1"
  {
    echo "package Big_Enum is"
    printf '   type E is (L1'
    k=2
    while [ $k -le 5000 ]; do printf ',\n      L%d' $k; k=$((k + 1)); done
    echo ");"
    echo "   First : constant E := L1;"
    echo "   Last_Pos : constant := E'Pos (L5000);"
    echo "   Middle : constant E := E'Val (2500);"
    echo "end Big_Enum;"
  } > "$1/big_enum.ads"
  {
    echo "package Big_Rec is"
    echo "   type R is record"
    k=1
    while [ $k -le 500 ]; do echo "      C$k : Integer := $k;"; k=$((k + 1)); done
    echo "   end record;"
    printf '   Full : constant R := (C1 => 1'
    k=2
    while [ $k -le 500 ]; do printf ',\n      C%d => %d' $k $k; k=$((k + 1)); done
    echo ");"
    echo "end Big_Rec;"
  } > "$1/big_rec.ads"
  cat > "$1/gen_ops.ads" <<ADA
generic
   type T is range <>;
package Gen_Ops is
   function Twice (X : T) return T;
   Zero : constant T := 0;
end Gen_Ops;
ADA
  i=0
  while [ $i -lt "$2" ]; do
    if [ $i -gt 0 ]; then
      p=$((i - 1)) h=$((i / 2))
      withs="with Unit_$p; with Unit_$h; with Gen_Ops;"
      prior="Unit_$p.Limit + Integer (Unit_$p.Scale (Unit_$p.C1)) + Unit_$h.Limit"
    else
      withs="with Big_Enum; with Big_Rec; with Gen_Ops;"
      prior="Big_Enum.Last_Pos + Big_Rec.Full.C500"
    fi
    cat > "$1/unit_$i.ads" <<ADA
$withs
package Unit_$i is
   type Count is range 0 .. 1_000 + $i;
   subtype Base is Count range 0 .. 10;
   function Make (X : Integer) return Count;
   function Make (X : Integer) return Float;
   function Scale (C : Count; By : Integer := 2) return Count;
   function Scale (F : Float; By : Integer := 2) return Float;
   C1 : constant Count := Make (1);
   F1 : constant Float := Make (2);
   C2 : constant Count := Scale (C1, By => 3) + Base'Last;
   F2 : constant Float := Scale (F1) * 2.0;
   P : constant Integer := $prior;
   Limit : constant := 2 ** 10 + $i;
   package Ops is new Gen_Ops (Count);
   task type Worker is
      entry Start (N : Count);
   end Worker;
end Unit_$i;
ADA
    i=$((i + 1))
  done
  last=$(($2 - 1))
  cat > "$1/main.ads" <<ADA
with Unit_$last;
package Main is
   Total : constant Integer := Unit_$last.P + Unit_$last.Limit;
   task Runner is
      entry Start (N : Integer);
   end Runner;
end Main;
ADA
  cat > "$1/main.adb" <<ADA
package body Main is
   task body Runner is
      Sum : Integer := 0;
      C : Unit_$last.Count := Unit_$last.C1;
   begin
      accept Start (N : Integer) do
         Sum := N;
      end Start;
      for I in 1 .. Total loop
         select
            accept Start (N : Integer) do
               Sum := Sum + N;
            end Start;
         or
            delay 0.1;
            exit;
         end select;
         if Integer (Unit_$last.Scale (C)) > Total then
            C := Unit_$last.Make (I);
         end if;
      end loop;
   end Runner;
end Main;
ADA
}

prev_fe="" prev_gnat=""
for n in ${FEADA95_SIZES:-250 500 1000 2000}; do
  d="$work/c$n"
  gen "$d" $n
  "$alk" -s -f "$d.alk" "$d" > /dev/null 2>&1
  fe_time=$(best 3 "$fe" -l "$src/ports/linux-gcc/ana/ada95.alk" -l "$d.alk" -file "$d/main.adb")
  gnat_time=$(cd "$d" && best 1 gcc -c -gnatc -gnat95 main.adb)
  printf '%4d units: fe95xref %7.3fs%s   gcc -gnatc %7.3fs%s\n' "$n" "$fe_time" "$(ratio "$prev_fe" "$fe_time")" \
    "$gnat_time" "$(ratio "$prev_gnat" "$gnat_time")"
  prev_fe=$fe_time prev_gnat=$gnat_time
done
