#!/bin/sh
# Builds the lift sample's virtual tester in the current folder:
#   build-tester.sh [-sanitize] [-fault] [dvspreproCPP options...]
# copies the sample, plants its fault with -fault, compiles lift.pts into
# lift.cc, lift.tdc and lift_dyn.tsf, and links ./tester from lift.cc, the
# lift and the staged port's system-test runtime (with AddressSanitizer and
# UBSan under -sanitize), with g++ -Wall -Werror.
set -e
src="$DV_SOURCE_DIR/samples/lift"
lib="$DV_STAGE/targets/linux-gcc/lib"
flags=""
if [ "$1" = "-sanitize" ]; then
  flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  shift
fi
cp "$src/lift.h" "$src/lift.cpp" "$src/lift.pts" .
if [ "$1" = "-fault" ]; then
  perl "$src/tests/plant-fault.pl" "$src/planted-fault"
  shift
fi
dvspreproCPP lift.pts lift.h lift "$@" >dvspreproCPP.log 2>&1 || { cat dvspreproCPP.log; exit 1; }
gcc -Wall -Werror $flags -c -I"$lib" "$lib/dvscore.c" -o dvscore.o
g++ -std=gnu++14 -Wall -Werror $flags -I"$lib" -I. lift.cc lift.cpp "$lib/dvsrun_cpp.cpp" dvscore.o -o tester
