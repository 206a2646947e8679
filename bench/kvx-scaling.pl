#!/usr/bin/perl
# Scaling of the curve viewer: generates curve tables of 10^5 to 1.28*10^7
# cells (doubling; ten columns of values with a sign, digits and a decimal
# comma or point, as dvw2xrd and test loops write them) and times
# `kvx-check --paint` (read the table into a viewer window, build the curves
# chart, paint it into a 1600x1200 image). Each size is timed against the
# previous one in alternating pairs (bench/pair-time.pl, processor time), and
# the median of the pairs' ratios is the cost of that doubling (bound 2.2).
# The memory the reader holds per value is printed for each size.
# Usage: bench/kvx-scaling.pl BUILD-DIR [LARGEST-CELLS]
use strict;
use warnings;
use File::Temp qw(tempdir);
use File::Basename qw(dirname);
use Cwd qw(abs_path);

my $build = abs_path(shift // die "usage: kvx-scaling.pl BUILD-DIR [LARGEST-CELLS]\n");
my $largest = shift // 12_800_000;
my $check = "$build/devbin/kvx-check";
-x $check or die "build kvx-check in $build first\n";
my $pair = dirname(abs_path($0)) . '/pair-time.pl';
$ENV{QT_QPA_PLATFORM} = 'offscreen';
my $work = tempdir(CLEANUP => 1);

sub table {
  my ($cells, $file) = @_;
  open my $out, '>', $file or die "$file: $!\n";
  print $out join("\t", map { "col$_" } 0 .. 9), "\n";
  my $x = 12345;
  for my $row (1 .. $cells / 10) {
    my @cells;
    for my $c (0 .. 9) {
      $x = ($x * 1103515245 + 12345) % 2147483648;
      push @cells, sprintf($c % 2 ? '%d,%02d' : '-%d.%03d', $x % 10000, $x % 97);
    }
    print $out join("\t", @cells), "\n";
  }
  close $out;
}

sub command { my ($file) = @_; return "$check --paint $file"; }

printf "%10s %12s %12s %8s %15s\n", 'cells', 'median cpu', 'previous', 'ratio', 'bytes/value';
my $worst = 0;
my $previous;
for (my $n = 100_000; $n <= $largest; $n *= 2) {
  my $file = "$work/t$n.kvx";
  table($n, $file);
  my ($per_value) = `@{[command($file)]} 2>/dev/null` =~ /bytes_per_value (\S+)/;
  if (defined $previous) {
    my ($a, $b, $ratio) = split ' ', `$^X $pair 5 '@{[command($file)]}' '@{[command("$work/t$previous.kvx")]}'`;
    $worst = $ratio if $ratio > $worst;
    printf "%10d %11.3fs %11.3fs %8.2f %15s\n", $n, $a, $b, $ratio, $per_value // '?';
    unlink "$work/t$previous.kvx";
  } else {
    printf "%10d %12s %12s %8s %15s\n", $n, '-', '-', '-', $per_value // '?';
  }
  $previous = $n;
}
printf "largest cost of a doubling (median of paired ratios): %.2f (bound 2.2)\n", $worst;
