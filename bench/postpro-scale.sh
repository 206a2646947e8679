#!/bin/sh
# Scaling of dravopostpro: generated description/results pairs from 10^4
# checks, doubling past 10^6; prints time, peak memory and the cost per check.
#
#   bench/postpro-scale.sh [BUILD-DIR]     (default: build)
#
# Each test holds 10 checks (one in ten incorrect, with a range), every
# fourth test repeats twice, 50 tests make a service.
set -e
build=${1:-build}
stage=$(cd "$build/stage" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/postpro-scale.XXXXXX")
trap 'rm -rf "$work"' EXIT
export KOLVANEDIR="$stage" DRAVO_SUPPRESS_COPYRIGHT=1 DRAVO_OPTION_RO=1
unset DRAVOLAN DRAVO_NOVIEWER

generate() {
  perl -e '
    my ($checks, $root) = @ARGV;
    open my $tdc, ">", "$root.tdc" or die;
    open my $rio, ">", "$root.rio" or die;
    print $tdc "E9 C++ C++\nE1 scale\nE6  scale\n";
    my ($n, $done, $test) = (0, 0, 0);
    while ($done < $checks) {
      if ($test % 50 == 0) { $n++; print $tdc "O$n SERVICE_$n\n"; print $rio "O$n\n"; }
      $test++;
      my $t = ++$n;
      my $runs = $test % 4 == 0 ? 2 : 1;
      print $tdc "T$t TEST_$test\n";
      if ($runs > 1) { $n++; print $tdc "R$n $runs\n"; }
      $n++; print $tdc "F$n nominal\n";
      $n++; print $tdc "B$n 1\n";
      my @v;
      for my $k (1 .. 10) {
        $n++;
        print $tdc "V$n v$k RA=FORM=CD32, INIT=0, VA=$k,\n";
        push @v, $n;
      }
      for my $r (1 .. $runs) {
        print $rio "T$t\n";
        for my $k (0 .. 9) {
          my $bad = ($test + $k) % 10 == 0;
          print $rio "V$v[$k] ", ($bad ? $k + 2 : $k + 1), ($bad ? " RA=F MI=@{[$k+1]} MA=@{[$k+1]}" : " RA=T"), "\n";
        }
        print $rio "D0 0.25\n";
      }
      $done += 10 * $runs;
    }
  ' "$1" "$2"
}

printf '%10s %10s %10s %12s %14s\n' checks seconds "peak MB" "us/check" "bytes of .ro"
checks=10000
while [ "$checks" -le 1280000 ]; do
  root="$work/s$checks"
  generate "$checks" "$root"
  /usr/bin/time -f '%e %M' -o "$work/time" "$stage/bin/dravopostpro" "$root" "$root" -LANDSCAPE >/dev/null 2>&1 || true
  # The last line: a failing status adds a line before it.
  set -- $(tail -n 1 "$work/time")
  seconds=$1 kb=$2
  perl -e 'printf "%10d %10.2f %10.1f %12.2f %14d\n", $ARGV[0], $ARGV[1], $ARGV[2] / 1024, $ARGV[1] * 1e6 / $ARGV[0], -s $ARGV[3]' \
    "$checks" "$seconds" "$kb" "$root.ro"
  rm -f "$root".*
  checks=$((checks * 2))
done
