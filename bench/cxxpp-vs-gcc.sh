#!/bin/sh
# Times the analyser's preprocessor (cxxpp_dump) against gcc -E on the
# SQLite amalgamation and prints the time ratio.
#
#   bench/cxxpp-vs-gcc.sh [BUILD-DIR [RUNS]]     (defaults: build, 5)
#
# Both sides get gcc's own include folders and predefined macros; each is
# timed RUNS times and the best time counts.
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

set -f
IFS='
'
set -- $(cat "$work/options")
unset IFS

best() {
  perl -MTime::HiRes=time -e '
    my ($runs, $out, @cmd) = @ARGV;
    my $best;
    for (1 .. $runs) {
      my $t = time;
      my $pid = fork // die "fork: $!";
      if (!$pid) {
        open(STDOUT, ">", $out) or die; open(STDERR, ">", "/dev/null") or die;
        exec(@cmd) or die;
      }
      waitpid($pid, 0);
      my $d = time - $t;
      $best = $d if !defined $best || $d < $best;
    }
    printf "%.3f\n", $best;' "$@"
}

ours=$(DVW_NO_USR_INCLUDE=1 best "$runs" "$work/ours.i" "$dump" "$@" "$src")
theirs=$(best "$runs" "$work/gcc.i" gcc -E "$src")
size=$(wc -c <"$src")
echo "source:     $src ($size bytes)"
echo "cxxpp_dump: ${ours} s  ($(wc -c <"$work/ours.i") bytes out)"
echo "gcc -E:     ${theirs} s  ($(wc -c <"$work/gcc.i") bytes out)"
perl -e 'printf "ratio cxxpp_dump / gcc -E: %.2f\n", $ARGV[0] / $ARGV[1]' "$ours" "$theirs"
