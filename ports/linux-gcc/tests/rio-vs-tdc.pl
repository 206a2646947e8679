#!/usr/bin/perl
# Checks the result lines of a test run (.rio) against its test description
# (.tdc) one for one: every service and test of the description in order,
# each test as many times as its repetition counts say, each run with one
# duration line per element; prints the runs and their exception lines.
use strict;
use warnings;
use FindBin;
use lib $FindBin::Bin;
use TdcLines qw(logical_lines);

my ($tdc, $rio) = @ARGV;
die "usage: rio-vs-tdc.pl FILE.tdc FILE.rio\n" unless defined $rio;

# Services and tests of the description.
my @services;
for (logical_lines($tdc)) {
  if (/^O(\d+) (.*)/) { push @services, { num => $1, name => $2, tests => [] }; }
  elsif (/^T(\d+) (.*)/) {
    die "test record before any service: $_\n" unless @services;
    push @{ $services[-1]{tests} }, { num => $1, name => $2, counts => [], elements => 0 };
  }
  elsif (/^R(\d+) (\S+)/ && @services && @{ $services[-1]{tests} }) {
    push @{ $services[-1]{tests}[-1]{counts} }, { num => $1, count => $2 };
  }
  elsif (/^B\d+ / && @services && @{ $services[-1]{tests} }) {
    $services[-1]{tests}[-1]{elements}++;
  }
}

my @rio = logical_lines($rio);
my $at = 0;
my $failed = 0;
sub fail { print "MISMATCH: $_[0]\n"; $failed = 1; }

# The result lines from the current one up to the next O or T line.
sub run_body {
  my @body;
  while ($at < @rio && $rio[$at] !~ /^[OT]\d/) { push @body, $rio[$at++]; }
  return @body;
}

for my $s (@services) {
  my $line = $rio[$at] // '(end of results)';
  if ($line ne "O$s->{num}") { fail("expected O$s->{num} for service $s->{name}, found $line"); last; }
  $at++;
  print "service $s->{name} (O$s->{num})\n";
  for my $t (@{ $s->{tests} }) {
    my ($runs, $done) = (1, 0);
    my @unknown;
    for my $c (@{ $t->{counts} }) {
      if ($c->{count} eq '?') { push @unknown, $c->{num}; } else { $runs *= $c->{count}; }
    }
    while (!$done || $done < $runs) {
      $line = $rio[$at] // '(end of results)';
      if ($line ne "T$t->{num}") { fail("expected T$t->{num} for test $t->{name}, found $line"); last; }
      $at++;
      my @body = run_body();
      if (!$done) {
        for my $n (@unknown) {
          my ($r) = grep { /^R$n / } @body;
          if (!defined $r) { fail("no count line R$n for test $t->{name}"); next; }
          my ($count) = $r =~ /^R\d+ (\d+)/;
          $runs *= $count;
        }
      }
      $done++;
      my $elements = grep { /^D\d / } @body;
      fail("test $t->{name} run $done: $elements duration lines for $t->{elements} elements")
        if $elements != $t->{elements};
      my @events = grep { /^W/ } @body;
      print "test $t->{name} (T$t->{num}) run $done/$runs: $elements elements",
        (@events ? ", exceptions " . join(' ', @events) : ''), "\n";
      last if $failed;
    }
    last if $failed;
  }
  last if $failed;
}
fail("result lines left: $rio[$at]") if !$failed && $at < @rio;
exit $failed;
