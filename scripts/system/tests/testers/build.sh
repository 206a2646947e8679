#!/bin/sh
# Builds a virtual tester of a fixture script in the current folder:
#   build.sh SCRIPT ROOT [dvspreproCPP options...]
# copies the fixtures, compiles SCRIPT with the interface plant.h into ROOT.cc,
# and links ./ROOT from it, plant.cpp, the sources named by $EXTRA and the
# staged port's system-test runtime, with g++ -Wall -Werror and the
# preprocessor definitions of $DEFINES (AddressSanitizer and UBSan when
# $SANITIZE is set).
set -e
here="$DV_SOURCE_DIR/scripts/system/tests/testers"
lib="$DV_STAGE/targets/linux-gcc/lib"
script=$1 root=$2
shift 2
cp "$here"/*.h "$here"/*.cpp "$here"/*.c "$here"/*.pts .
dvspreproCPP "$script" plant.h "$root" "$@" >dvspreproCPP.log 2>&1 || { cat dvspreproCPP.log; exit 1; }
flags="-Wall -Werror $DEFINES"
[ -n "$SANITIZE" ] && flags="$flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
gcc $flags -c -I"$lib" "$lib/dvscore.c" -o dvscore.o
objects=dvscore.o
for x in $EXTRA; do
  case $x in
    *.c) gcc $flags -c -I"$lib" -I. "$x" -o "$x.o" ;;
    *) g++ -std=gnu++14 $flags -c -I"$lib" -I. "$x" -o "$x.o" ;;
  esac
  objects="$objects $x.o"
done
g++ -std=gnu++14 $flags -I"$lib" -I. "$root.cc" plant.cpp "$lib/dvsrun_cpp.cpp" $objects -pthread -o "$root"
