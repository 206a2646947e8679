#!/bin/sh
# error-lines.sh FILE [-ada83]: the lines on which gnat (`gcc -c -gnats`,
# -gnat95 or -gnat83) and the front end (`fe95dump -syntax`) report syntax
# errors in FILE, as "gnat: <lines>" and "ours: <lines>".
f=$1
std=-gnat95
ours=
if [ "${2:-}" = -ada83 ]; then std=-gnat83; ours=-ada83; fi
base=$(basename "$f")
gnat=$(gcc -c -gnats $std "$f" 2>&1 | sed -n "s/^$base:\([0-9]*\):[0-9]*: .*/\1/p" | sort -un | tr '\n' ' ')
mine=$(fe95dump -q -syntax $ours -file "$f" 2>&1 | grep 'STXERROR\|ILLCHAR' |
  sed -n "s/.*\[[^]]*$base:\([0-9]*\)\/.*/\1/p" | sort -un | tr '\n' ' ')
echo "gnat: $gnat"
echo "ours: $mine"
