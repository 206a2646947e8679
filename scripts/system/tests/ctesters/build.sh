#!/bin/sh
# Builds a C virtual tester in the current folder:
#   build.sh SCRIPT IFACE ROOT SUT.c [dvspreproC options...]
# copies the fixtures of this folder (and the lift sample's script and
# header), compiles SCRIPT with the interface IFACE into ROOT.c, and links
# ./ROOT from it, SUT.c, the sources named by $EXTRA and the staged port's
# system-test runtime. The tester, the code under test and the runtime's C
# interface are compiled with gcc -std=$STD (c89 by default) -pedantic
# -Wall -Werror and the definitions of $DEFINES; AddressSanitizer and UBSan
# when $SANITIZE is set.
set -e
here="$DV_SOURCE_DIR/scripts/system/tests/ctesters"
lib="$DV_STAGE/targets/linux-gcc/lib"
script=$1 iface=$2 root=$3 sut=$4
shift 4
cp "$here"/*.h "$here"/*.c "$here"/*.pts "$DV_SOURCE_DIR/samples/lift/lift.h" "$DV_SOURCE_DIR/samples/lift/lift.pts" \
   "$DV_SOURCE_DIR/scripts/system/tests/testers/stub_agent.c" .
dvspreproC "$script" "$iface" "$root" "$@" >dvspreproC.log 2>&1 || { cat dvspreproC.log; exit 1; }
san=""
[ -n "$SANITIZE" ] && san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
flags="-std=${STD:-c89} -pedantic -Wall -Werror $san $DEFINES"
gcc -Wall -Werror $san -c -I"$lib" "$lib/dvscore.c" -o dvscore.o
gcc $flags -c -I"$lib" "$lib/dvsrun_c.c" -o dvsrun_c.o
objects="dvscore.o dvsrun_c.o"
for x in $EXTRA; do
  gcc -Wall -Werror $san $DEFINES -c -I"$lib" -I. "$x" -o "$x.o"
  objects="$objects $x.o"
done
gcc $flags -I"$lib" -I. "$root.c" "$sut" $objects -pthread -o "$root"
