#!/usr/bin/perl
# rod-verdicts.pl ROD: prints the verdict of every check of an Ada report
# data file in the words of scripts/ada/tests/check-rio.pl: "<name> PASS|FAIL
# <obtained>" for a variable, "stub <name> calls PASS|FAIL <count>" for the
# call count of a stub, "stub <name> call <n> <parameter> PASS|FAIL
# <obtained>" for a parameter, then "checks: <p> passed, <f> failed".
# A variable with no result shows "???".
use strict;
use warnings;

my ($rod) = @ARGV;
die "usage: rod-verdicts.pl ROD\n" unless defined $rod;
open(my $in, '<', $rod) or die "rod-verdicts.pl: cannot read $rod: $!\n";
my ($pass, $fail) = (0, 0);
my ($name, $value, $stub, $call, $param);
while (my $line = <$in>) {
  chomp $line;
  if ($line =~ /^NV (.*)$/) { ($name, $param, $value) = ($1, undef, undef); next; }
  if ($line =~ /^MP (.*)$/) { ($param, $name, $value) = ($1, undef, undef); next; }
  if ($line =~ /^MN (?:PROCEDURE|FUNCTION) ([^(\s]+)/) { ($stub, $call, $name, $param, $value) = ($1); next; }
  if ($line =~ /^MC (\d+)$/) { $call = $1; next; }
  if ($line =~ /^V1 ?(.*)$/) { $value = $1; next; }
  next unless $line =~ /^RV (CORRECT|INCORRECT)$/;
  my $verdict = $1 eq 'CORRECT' ? 'PASS' : 'FAIL';
  $verdict eq 'PASS' ? $pass++ : $fail++;
  $value //= '';
  if (defined $name) {
    print "$name $verdict $value\n";
  } elsif (defined $param) {
    print "stub $stub call $call $param $verdict $value\n";
  } elsif (defined $stub) {
    print "stub $stub calls $verdict $value\n";
  }
  ($name, $param, $value) = (undef, undef, undef);
}
print "checks: $pass passed, $fail failed\n";
