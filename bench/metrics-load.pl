#!/usr/bin/perl
# Scaling benchmark of the studio's metrics model: sets of 500, 1000 and 2000
# metrics files of 200 functions each (written by the model tests'
# generator) loaded by `metload` (reader, element tree, sums, means, maxima,
# deviations, complete-class figures, testing times). Each size is timed
# against its double in alternating pairs (processor time); the median
# ratio is printed per doubling (2.0 for linear growth, goal at most 2.2).
# Usage: bench/metrics-load.pl [BUILD-DIR] [RUNS] [SIZES...]
use strict;
use warnings;
use File::Temp qw(tempdir);
use FindBin;

my $build = shift // 'build';
my $runs = shift // 5;
my @sizes = @ARGV ? @ARGV : (500, 1000);
my $load = "$build/devbin/metload";
die "no $load: build studio/framework first\n" unless -x $load;
my $generator = "$FindBin::Bin/../studio/framework/metrics/tests/metgen.pl";
my $pair = "$FindBin::Bin/pair-time.pl";
my $dir = tempdir(CLEANUP => 1);

my %made;
sub files {
  my ($n) = @_;
  my $out = "$dir/m$n";
  unless ($made{$n}++) {
    system('perl', $generator, $out, $n, 200, 1) == 0 or die "generator failed\n";
  }
  return $out;
}

printf "%8s %12s %12s %8s\n", 'files', 'time (s)', 'double (s)', 'ratio';
for my $n (@sizes) {
  my ($small, $large) = (files($n), files(2 * $n));
  my $line = `perl '$pair' $runs '$load $large' '$load $small'`;
  my ($tb, $ta, $ratio) = $line =~ /^([\d.]+) ([\d.]+) ([\d.]+)/;
  die "pair-time failed: $line\n" unless defined $ratio;
  printf "%8d %12.3f %12.3f %8.2f\n", $n, $ta, $tb, $ratio;
}
