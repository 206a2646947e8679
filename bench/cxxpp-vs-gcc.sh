#!/bin/sh
# Times the analyser's preprocessor (cxxpp_dump) against gcc -E on the
# SQLite amalgamation and prints the time ratio.
#
#   bench/cxxpp-vs-gcc.sh [BUILD-DIR [RUNS]]     (defaults: build, 5)
#
# Both sides get gcc's own include folders and predefined macros; the two
# are timed in RUNS alternating pairs (medians of processor time, median of
# the ratios).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
dump=$build/devbin/cxxpp_dump
if [ ! -x "$dump" ]; then
  echo "cxxpp-vs-gcc: $dump is not built" >&2
  exit 2
fi
src=$("$root/build-aux/fetch-sqlite")/sqlite3.c
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One option a line: -I for gcc's search folders, -D for its predefined macros.
perl "$root/analysis/cxx/tests/pp-vs-gcc.pl" gcc-options >"$work/options"
cat >"$work/ours.sh" <<SH
set -f
IFS='
'
set -- \$(cat "$work/options")
unset IFS
DVW_NO_USR_INCLUDE=1 exec "$dump" "\$@" "$src" > "$work/ours.i"
SH

set -- $(perl "$root/bench/pair-time.pl" "$runs" "sh $work/ours.sh" "gcc -E $src -o $work/gcc.i")
size=$(wc -c <"$src")
echo "source:     $src ($size bytes)"
echo "cxxpp_dump: $1 s  ($(wc -c <"$work/ours.i") bytes out)"
echo "gcc -E:     $2 s  ($(wc -c <"$work/gcc.i") bytes out)"
echo "ratio cxxpp_dump / gcc -E: $3"
