#!/usr/bin/perl
# Pairs the check records of a test description (.tdc: V, A and N records)
# with the result lines of the first run of a test program (.rio) by their
# numbers, and prints each record with the result that answers it (for A
# and N records also the element lines X, Y, Z that precede their result).
# With -once it instead checks that every check record is answered exactly
# once per run of its test and that no element designator is described twice
# in one element, and prints the counts.
use strict;
use warnings;
use FindBin;
use lib $FindBin::Bin;
use TdcLines qw(logical_lines);

my $once = @ARGV && $ARGV[0] eq '-once' ? shift @ARGV : '';
my ($tdc, $rio) = @ARGV;
die "usage: checks-vs-results.pl [-once] FILE.tdc FILE.rio\n" unless defined $rio;

my @records = logical_lines($tdc);
my @results = logical_lines($rio);

if (!$once) {
  for my $r (@records) {
    next unless $r =~ /^([VAN])(\d+) /;
    my ($kind, $n) = ($1, $2);
    my $want = $kind eq 'V' ? "V$n" : "A$n";
    my ($at) = grep { $results[$_] =~ /^\Q$want\E( |$)/ } 0 .. $#results;
    print "$r\n";
    if (!defined $at) { print "    => (no result)\n"; next; }
    my $first = $at;
    $first-- while $kind ne 'V' && $first > 0 && $results[$first - 1] =~ /^[XYZ]\d/;
    print "    => $results[$_]\n" for $first .. $at;
  }
  exit 0;
}

# Every run of a test (from a T line to the next T or O line) answers each
# check record of that test exactly once.
my (%test_of, %checks, $test);
for my $r (@records) {
  if ($r =~ /^T(\d+) /) { $test = $1; next; }
  if ($r =~ /^B\d+ /) { $checks{$test}{element}++; next; }
  next unless $r =~ /^([VAN])(\d+) (\S+)/;
  my ($kind, $n, $name) = ($1, $2, $3);
  $test_of{$n} = $test;
  $checks{$test}{numbers}{$n} = $kind;
  my $element = $checks{$test}{element} // 0;
  die "element $element of test $test describes $name twice\n"
    if $checks{$test}{names}{"$element $name"}++;
}
my ($runs, $answered, $failed) = (0, 0, 0);
my %seen;
my $flush = sub {
  return unless defined $test;
  $runs++;
  for my $n (sort { $a <=> $b } keys %{ $checks{$test}{numbers} }) {
    my $count = $seen{$n} // 0;
    if ($count != 1) { print "record $n answered $count times in a run of test $test\n"; $failed = 1; }
    $answered += $count;
  }
  %seen = ();
};
undef $test;
for my $line (@results) {
  if ($line =~ /^T(\d+)$/) { $flush->(); $test = $1; next; }
  if ($line =~ /^O\d+$/) { $flush->(); undef $test; next; }
  next unless $line =~ /^[VA](\d+) /;
  my $n = $1;
  if (!defined $test || ($test_of{$n} // -1) != $test) {
    print "result $line outside the run of its test\n";
    $failed = 1;
    next;
  }
  $seen{$n}++;
}
$flush->();
print "$runs runs, $answered checks, each answered once\n" unless $failed;
exit $failed;
