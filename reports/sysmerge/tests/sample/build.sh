#!/bin/sh
# Builds a virtual tester of the sample system test in the current folder:
#   build.sh c|cpp
# the lift sample's script with two declared instances (north, south; in
# the first scenario the south tester checks a floor the cabin is not on),
# compiled by dvspreproC or dvspreproCPP into vt.c or vt.cc and vt.tdc,
# linked into ./vt
# with the C or the C++ lift and the staged port's system-test runtime, on a
# stepping clock (stepclock.c) so that every run gives the same times.
set -e
here="$DV_SOURCE_DIR/reports/sysmerge/tests/sample"
lib="$DV_STAGE/targets/linux-gcc/lib"
cp "$DV_SOURCE_DIR/samples/lift/lift.h" .
sed -e '/^HEADER/a DECLARE_INSTANCE north, south' \
    -e '/^  CALL travel(2)/a \  INSTANCE south:\n    CALL lift_floor() @ 3\n  END INSTANCE' \
    "$DV_SOURCE_DIR/samples/lift/lift.pts" >lift.pts
wrap="-Wl,--wrap=clock_gettime,--wrap=nanosleep"
gcc -Wall -Werror -c -I"$lib" "$lib/dvscore.c" -o dvscore.o
gcc -Wall -Werror -c "$here/stepclock.c" -o stepclock.o
if [ "$1" = c ]; then
  dvspreproC lift.pts lift.h vt >dvsprepro.log 2>&1 || { cat dvsprepro.log; exit 1; }
  gcc -std=c89 -pedantic -Wall -Werror -I"$lib" -I. vt.c "$DV_SOURCE_DIR/scripts/system/tests/ctesters/lift.c" \
    "$lib/dvsrun_c.c" dvscore.o stepclock.o $wrap -o vt
else
  dvspreproCPP lift.pts lift.h vt >dvsprepro.log 2>&1 || { cat dvsprepro.log; exit 1; }
  g++ -std=gnu++14 -Wall -Werror -I"$lib" -I. vt.cc "$DV_SOURCE_DIR/samples/lift/lift.cpp" \
    "$lib/dvsrun_cpp.cpp" dvscore.o stepclock.o $wrap -o vt
fi
