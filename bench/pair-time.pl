#!/usr/bin/perl
# Times two shell commands in alternating pairs (A B A B ...) after one
# warm-up pair, so that a drift of the machine's speed weighs on both sides
# alike. Prints one line: the median processor time (user + system of the
# command and its children) of A, of B, and the median of the per-pair
# ratios A/B. The commands' output is dropped; a command that cannot be
# run or is killed is fatal.
#
#   bench/pair-time.pl RUNS 'COMMAND A' 'COMMAND B'
use strict;
use warnings;

my ($runs, $first, $second) = @ARGV;
die "usage: pair-time.pl RUNS 'COMMAND A' 'COMMAND B'\n" unless defined $second && $runs =~ /^[1-9]\d*$/;

# Processor time of the finished children so far, to the microsecond where
# the system call can be made (else to perl's clock tick).
my $rusage = eval { require 'syscall.ph'; 1 };
sub children_cpu {
  if ($rusage) {
    my $buf = "\0" x 144;
    if (syscall(SYS_getrusage(), -1, $buf) == 0) {
      my ($us, $uu, $ss, $su) = unpack 'q4', $buf;
      return $us + $uu / 1e6 + $ss + $su / 1e6;
    }
  }
  my (undef, undef, $u, $s) = times;
  return $u + $s;
}

sub cpu_of {
  my ($command) = @_;
  my $before = children_cpu();
  my $pid = fork // die "fork: $!\n";
  if (!$pid) {
    open STDOUT, '>', '/dev/null' or die;
    open STDERR, '>', '/dev/null' or die;
    exec '/bin/sh', '-c', $command or die;
  }
  waitpid($pid, 0);
  # Tools end with their own statuses (3 for warnings...); only a command
  # that could not run or was killed ends the timing.
  die "failed ($?): $command\n" if ($? & 127) || ($? >> 8) >= 126;
  return children_cpu() - $before;
}

sub median {
  my @v = sort { $a <=> $b } @_;
  return @v % 2 ? $v[$#v / 2] : ($v[@v / 2 - 1] + $v[@v / 2]) / 2;
}

cpu_of($first);
cpu_of($second);
my (@ta, @tb, @ratio);
for (1 .. $runs) {
  my $x = cpu_of($first);
  my $y = cpu_of($second);
  push @ta, $x;
  push @tb, $y;
  push @ratio, $x / ($y || 1e-9);
}
printf "%.3f %.3f %.3f\n", median(@ta), median(@tb), median(@ratio);
