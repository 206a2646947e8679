#!/bin/sh
# dravoada on generated Ada files of growing length: the time of each
# doubling (at most 2.2x: insertions are sorted once, never searched from
# the tail), with the default mask and with -PROC=RET -BLOCK=LOGICAL; then
# the run-time cost of COUNT probes against gcov's counters on one loop.
# Usage: bench/dravoada-scale.sh BUILD-DIR
set -eu
build=${1:?usage: dravoada-scale.sh BUILD-DIR}
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/.." && pwd)
export KOLVANEDIR="$build/stage" DVLTGT="$src/ports/linux-gcc"
ada="$build/stage/bin/dravoada"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

gen() {  # gen FILE COUNT: one package body of COUNT procedures
  {
    echo "package body Big is"
    i=0
    while [ $i -lt "$2" ]; do
      cat <<ADA
   procedure P$i (X : in out Integer) is
   begin
      if X > $i then
         X := X - 1;
      elsif X = 0 then
         X := 1;
      end if;
      for K in 1 .. 3 loop
         exit when X > 1000;
         case X mod 3 is
            when 0 => X := X + K;
            when others => null;
         end case;
      end loop;
      while X > 10 loop
         X := X / 2;
      end loop;
   end P$i;
ADA
      i=$((i + 1))
    done
    echo "end Big;"
  } > "$1"
  printf 'package Big is\nend Big;\n' > "${1%.adb}.ads"
  printf '"%s" BIG SPEC\n' "${1%.adb}.ads" > "${1%.adb}.alk"
}

# now, best RUNS COMMAND... (the fastest of RUNS runs) and ratio.
. "$src/bench/feada95-common.sh"

for flags in "" "-PROC=RET -BLOCK=LOGICAL"; do
  echo "dravoada ${flags:-(default mask)}"
  prev=""
  for n in 250 500 1000 2000 4000; do
    f="$work/big$n/big.adb"
    mkdir -p "$work/big$n"
    gen "$f" $n
    t=$(best 3 "$ada" "$f" "$work/big$n/out.adb" -LINK="$work/big$n/big.alk" -FDCNAME="$work/big$n/big.fdc" $flags)
    ratio=""
    [ -n "$prev" ] && ratio=$(echo "scale=2; $t / $prev" | bc)
    printf '%6d lines: %7.3fs%s\n' $(wc -l < "$f") "$t" "${ratio:+ (x$ratio)}"
    prev=$t
  done
done

# One hot loop: plain, with COUNT probes (DVW.COVERAGE), with gcov's counters.
mkdir -p "$work/loop/plain" "$work/loop/count" "$work/loop/gcov" "$work/loop/chop"
cat > "$work/loop/plain/hot.adb" <<'ADA'
with Ada.Text_IO;
procedure Hot is
   S : Long_Integer := 0;
begin
   for I in 1 .. 200_000_000 loop
      if I mod 3 = 0 then
         S := S + Long_Integer (I);
      else
         S := S - 1;
      end if;
   end loop;
   Ada.Text_IO.Put_Line (Long_Integer'Image (S));
end Hot;
ADA
cp "$work/loop/plain/hot.adb" "$work/loop/gcov/hot.adb"
"$ada" "$work/loop/plain/hot.adb" "$work/loop/chop/hot.adb" -INSTRUMENTATION=COUNT -FDCNAME="$work/loop/hot.fdc" > /dev/null
gnatchop -q "$work/loop/chop/hot.adb" "$work/loop/count"
(cd "$work/loop/plain" && gnatmake -q -O2 hot.adb)
(cd "$work/loop/count" && gnatmake -q -O2 -I"$src/ports/linux-gcc/lib/ada" hot.adb)
(cd "$work/loop/gcov" && gnatmake -q -O2 hot.adb -cargs -fprofile-arcs -largs -fprofile-arcs)
export DVC_TIO_NAME="$work/loop/hot.tio"
plain=$(best 3 "$work/loop/plain/hot")
count=$(best 3 "$work/loop/count/hot")
gcov=$(best 3 sh -c "cd $work/loop/gcov && ./hot")
printf 'hot loop (-O2): plain %.3fs, COUNT probes %.3fs (x%s), gcov counters %.3fs (x%s)\n' \
  "$plain" "$count" "$(echo "scale=2; $count / $plain" | bc)" "$gcov" "$(echo "scale=2; $gcov / $plain" | bc)"
