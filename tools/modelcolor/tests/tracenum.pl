#!/usr/bin/perl
# Trace notation (hexadecimal, least significant digit first) of modelcolor
# against Perl's own on random values and the edges.
use strict;
use warnings;
use IPC::Open2;

srand(71);
my @values = (0, 1, 15, 16, 17, 255, 256, 0x12340, 0xFFFFFFFF, 0x80000000, 0x10000000);
push @values, int(rand(2**32)) for 1 .. 5000;
push @values, int(rand(2**(1 + int(rand(31))))) for 1 .. 5000;

my $pid = open2(my $out, my $in, 'tracenum') or die "tracenum: $!";
print $in "$_\n" for @values;
close $in;
my @got = map { chomp; $_ } <$out>;
waitpid($pid, 0);
die "tracenum ended with status $?\n" if $?;

my $bad = 0;
for my $i (0 .. $#values) {
  my $want = scalar reverse sprintf('%x', $values[$i]);
  my $have = $got[$i] // '(nothing)';
  if ($have ne $want) {
    print "value $values[$i]: got $have, want $want\n";
    last if ++$bad >= 10;
  }
}
die "$bad mismatches\n" if $bad;
print scalar(@values), " values agree\n";
