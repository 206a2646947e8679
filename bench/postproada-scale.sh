#!/bin/sh
# Scaling of dravopostproada: reads generated results of growing size and
# writes their report data, the count doubling each time; prints the time
# (the least of five runs), the peak memory and the ratio to the previous
# size (a doubling should cost at most 2.2 times: no record is looked for by
# walking what was read before it).
#   records: tests of 10 scalar variables (one in ten incorrect), 50 tests a
#            service, from 20,000 result records to 320,000;
#   array:   one array variable of one test whose elements are all reported
#            (in ascending order, every fourth one incorrect), from 20,000
#            elements to 320,000.
# Usage: bench/postproada-scale.sh BUILD-DIR
set -eu
build=${1:?usage: postproada-scale.sh BUILD-DIR}
build=$(cd "$build" && pwd)
export KOLVANEDIR="$build/stage" DRAVO_SUPPRESS_COPYRIGHT=1
unset DRAVOLAN DRAVOTDC DRAVORIO DRAVORIO2 DRAVODDT
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# generate KIND COUNT: scale.tdc, scale.ddt and scale.rio.
generate() {
  perl -e '
    my ($kind, $count) = @ARGV;
    open my $ddt, ">", "scale.ddt" or die;
    print $ddt "0_BEGIN 0_ENCRYPTION_KEY 42 0_MAX_TYPE_NUMBER 3 0_MAX_VARIANT_NUMBER 1\n",
      "0_TYPE 1 P.Count 0_TERMINAL 0_INTEGER -1_000_000_000..1_000_000_000 0_END\n",
      "0_TYPE 2 P.Table 0_ARRAY 1 1 0_END\n0_END\n";
    open my $tdc, ">", "scale.tdc" or die;
    open my $rio, ">", "scale.rio" or die;
    print $tdc "E97 42\nE99 scale.ddt\nE9 ADA ADA\nE1 scale\nE6  scale\n";
    print $rio "E97 42\nH0 Fri Dec 18 07:00:00 2026\n";
    my ($n, $var) = (0, 0);
    if ($kind eq "array") {
      print $tdc "O1 TABLE\nT2 ALL\nF3 nominal\nB4 1\nV1 1 0 2 0_LINE 0 1 0_NAME P.Table 0_INIT 0_NO 0_EV 0_NO\n";
      print $rio "O1\nT2\n";
      for my $i (1 .. $count) {
        my $bad = $i % 4 == 0;
        print $rio "V1|$i ", ($bad ? $i + 1 : $i), " RA=", ($bad ? "F" : "T"), " MI=$i MA=$i\n";
      }
      print $rio "A1 BAD RA=F\n";
      exit;
    }
    my $test = 0;
    for (my $done = 0; $done < $count; $done += 10) {
      if ($test % 50 == 0) { $n++; print $tdc "O$n SERVICE_$n\n"; print $rio "O$n\n"; }
      $test++;
      my $t = ++$n;
      print $tdc "T$t TEST_$test\n";
      $n++; print $tdc "F$n nominal\n";
      $n++; print $tdc "B$n 1\n";
      my @v;
      for my $k (1 .. 10) {
        $var++;
        print $tdc "V$var 1 1 1 0_LINE 0 $k 0_NAME P.V$k 0_INIT 0 0_EV $k\n";
        push @v, $var;
      }
      print $rio "T$t\n";
      for my $k (0 .. 9) {
        my $bad = ($test + $k) % 10 == 0;
        print $rio "V$v[$k] ", ($bad ? $k + 2 : $k + 1), " RA=", ($bad ? "F" : "T"), " MI=", $k + 1, " MA=", $k + 1, "\n";
      }
      print $rio "D0 0.25\n";
    }
  ' "$1" "$2"
}

# series KIND FROM TO: one line a size.
series() {
  kind=$1 count=$2 last=$3 previous=
  printf '%-8s %10s %10s %10s %8s\n' "$kind" count seconds "peak MB" ratio
  while [ "$count" -le "$last" ]; do
    generate "$kind" "$count"
    best= kb=
    for k in 1 2 3 4 5; do
      /usr/bin/time -f '%U %S %M' -o time "$build/stage/bin/dravopostproada" scale rep >/dev/null 2>&1 || true
      set -- $(tail -n 1 time)
      t=$(perl -e 'printf "%.3f", $ARGV[0] + $ARGV[1]' "$1" "$2")
      if [ -z "$best" ] || perl -e 'exit !($ARGV[0] < $ARGV[1])' "$t" "$best"; then best=$t kb=$3; fi
    done
    [ -s rep.rod ] || { echo "no report data for $kind $count" >&2; exit 1; }
    ratio=$(perl -e 'print $ARGV[1] eq "" || $ARGV[1] == 0 ? "-" : sprintf "%.2f", $ARGV[0] / $ARGV[1]' "$best" "$previous")
    printf '%-8s %10d %10s %10.1f %8s\n' "" "$count" "$best" "$(perl -e 'print $ARGV[0] / 1024' "$kb")" "$ratio"
    previous=$best
    rm -f scale.* rep.rod
    count=$((count * 2))
  done
}

series records 20000 320000
series array 20000 320000
