#!/bin/sh
# Scaling of dvsuml: result descriptions of two testers with 10^4 to LARGEST
# records (each step doubling; the testers' report data files hold the same
# records), converted into the report document, the trace and the listing.
# Prints each step's processor time (the median of three runs), its ratio
# to the step before (a linear conversion stays near 2; the goal is at most
# 2.2), its peak memory, and the time of `xmllint --stream` reading the
# document written, as a floor: converting
# cannot be cheaper than reading what it writes.
#
#   bench/dvsuml-scale.sh [BUILD-DIR] [LARGEST]   (default: build, 1280000)
set -e
build=${1:-build}
largest=${2:-1280000}
stage=$(cd "$build/stage" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/dvsuml-scale.XXXXXX")
trap 'rm -rf "$work"' EXIT
export KOLVANEDIR="$stage"
cd "$work"

# Writes run.rdd and the two testers' t1.rod and t2.rod: scenarios of nine
# records (start, a send and its two fields, a wait, a reception and its
# field, the end of the wait, the end), the testers' records interleaved.
generate() {
  perl - "$1" "$work" <<'PERL'
use strict;
use warnings;
my ($records, $dir) = @ARGV;
my $scenarios = int($records / 18) || 1;
my $date = "Mon Dec 14 10:00:00 2026";
sub fields { join(' ', map { qq("$_") } @_) . " \n" }
my @head = (['RE', 'phone', '1.0', 'plan'], ['SC', 'phone.pts', 'v2.6a', '7.0.0.1.031.001'], ['IT', ''],
            ['DE', $date], ['PR', 'dvspreproC phone.pts'], ['PE', $date], ['RU', '']);
open my $rdd, '>', "$dir/run.rdd" or die;
print $rdd qq(DRAVO Gravenel "v2.6a" "DVS_C" "RDD file" "$date" \n);
my (@rod, @body);
for my $t (1, 2) {
  open $rod[$t], '>', "$dir/t$t.rod" or die;
  print { $rod[$t] } qq(DRAVO Gravenel "v2.6a" "DVS_C" "ROD file" "$date" \n);
  my $n = 0;
  my @group = (@head, ['IE', '1', "t$t.rio ", "tester$t", $t, ''], ['CF', "t$t.rod", '.', $dir, '1', '1'],
               ['SY', 'host', 'a', 'b', 'c', '1', ' us'], ['PO', 'options']);
  for my $r (@group) {
    $n++;
    my ($tag, @f) = @$r;
    print { $rod[$t] } "$tag " . fields(@f);
    print $rdd "$tag " . fields(@f, $t, $n);
  }
}
my @line = (0, 11, 11);
my $time = 0;
for my $s (1 .. $scenarios) {
  for my $t (1, 2) {
    $time += 10;
    my @rec = (['DS', "s$s", 'nominal', 'phone.pts', '', $time], ['SN', 'Dial', 'net', 'OK', 1, 2, $time + 1],
               ['CH', '    num', $s], ['CH', '    mode', '1'], ['DW', 'OK', 'MATCHED(ack,net)', 2, 100, $time + 2],
               ['EV', 'Ack', 'ack', 3, 0, $time + 3, 'net'], ['CH', '    code', '7'],
               ['FW', 'OK', 'MATCHED(ack,net)', 2, $time + 3, 1], ['FS', "s$s", 5, 0]);
    for my $r (@rec) {
      $line[$t]++;
      my ($tag, @f) = @$r;
      print { $rod[$t] } "$tag " . fields(@f, 1, 10 + $line[$t] % 50);
      print $rdd "$tag " . fields(@f, $t, $line[$t]);
    }
  }
}
for my $t (1, 2) {
  print $rdd "DB " . fields($t, ++$line[$t]);
  print $rdd "BC " . fields("s$_", 1, 'OK', $t, ++$line[$t]) for 1 .. $scenarios;
  print $rdd "BF " . fields($scenarios, $scenarios, 0, 0, $time, $t, ++$line[$t]);
}
PERL
}

# The median processor time (user + system) of three runs of a command,
# then its largest resident size in megabytes.
cpu() {
  for run in 1 2 3; do
    /usr/bin/time -f '%U %S %M' -o time.txt "$@" >log.txt 2>&1 || { echo "failed: $*" >&2; cat log.txt >&2; exit 1; }
    cat time.txt
  done | awk '{ t[NR] = $1 + $2; if ($3 > m) m = $3 } END {
    if (t[1] > t[2]) { x = t[1]; t[1] = t[2]; t[2] = x }
    if (t[2] > t[3]) { t[2] = t[3] }
    if (t[1] > t[2]) { t[2] = t[1] }
    printf "%.2f %d", t[2], m / 1024 }'
}

printf '%10s %9s %7s %6s %9s %7s\n' records seconds "x step" MB xmllint "x floor"
n=10000 previous=""
while [ "$n" -le "$largest" ]; do
  generate "$n"
  set -- $(cpu "$stage/bin/dvsuml" -path "$work" -name run.rdd -nobanner)
  seconds=$1 megabytes=$2
  set -- $(cpu xmllint --stream --noout run.xrd)
  floor=$1
  awk -v n="$n" -v s="$seconds" -v p="$previous" -v m="$megabytes" -v f="$floor" 'BEGIN {
    printf "%10d %9.2f %7s %6d %9.2f %7s\n", n, s, (p == "" || p == 0 ? "-" : sprintf("%.2f", s / p)), m, f,
           (f > 0 ? sprintf("%.1f", s / f) : "-") }'
  previous=$seconds
  n=$((n * 2))
done
