#!/usr/bin/perl
# The contract sample as the studio runs an object-testing node: the
# contract script, the driver script and the source built through the
# linux-gcc port's scripts (dvoprepro, the compiler driver with dravoccp,
# Hexorin.pl, dvoreport) by the studio stand-in of build-aux/studio. The
# sample must pass every contract; then each planted fault of the table,
# one at a time, must fail exactly the report rows named for it.
# Prints the failing rows of each run and one verdict line per fault.
use strict;
use warnings;
use File::Spec;
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_STAGE}/targets/linux-gcc/lib/perl";
use SampleRun;

my $sample = "$ENV{DV_SOURCE_DIR}/samples/kettle";
my $rows_script = "$ENV{DV_SOURCE_DIR}/reports/object/tests/xrdrows.pl";

# name, file, text, replacement, the rows that must fail (first cells).
my @FAULTS = (
  ['broken invariant', 'kettle.cpp', "  if (level_ > capacity_) level_ = capacity_;\n", '',
   ['(level_ >= 0 && level_ <= capacity_)']],
  ['violated precondition', 'kettle.cpp', 'if (level_ < capacity_) fill(', 'fill(',
   ['void Kettle::fill(int litres)']],
  ['illegal transition', 'kettle.cpp', "  if (level_ == 0) return false;\n", '', ['violation Empty multiple 0 illegal 1']],
  ['multiple transitions', 'kettle.otc', '(temperature_ >= 100) }', '(temperature_ >= 60) }',
   ['violation Heating multiple 1 illegal 0']],
  ['uncalled checked method', 'kettle.cpp', "  if (heating_) stopHeater();\n}\n\nvoid Kettle::tick",
   "  if (heating_) {\n    heating_ = false;\n    heater_power(0);\n  }\n}\n\nvoid Kettle::tick", ['void Kettle::stopHeater()']],
  ['stub precondition', 'kettle.cpp', 'heater_power(2000)', 'heater_power(3000)', ['(watts == 0 || watts == 2000)']],
);

my $console = '';
my $totals;
my $studio = SampleRun::studio($ENV{DV_STAGE}, console => sub { $console .= join '', @_ });

# The rows of the report that fail: check rows by their first cell, and the
# rows of the state-chart violations.
sub failing_rows {
  my ($xrd) = @_;
  my @rows = `perl $rows_script $xrd`;
  die "cannot list $xrd\n" if $?;
  my (@failing, $violations);
  for (@rows) {
    chomp;
    $totals .= "$1 $2; " if /^row Array[^:]*:(Passed|Inconclusive|Failed|Total)\|Array[^:]*:(\d+)$/;
    if (/^node /) { $violations = /^node State State Chart Violations/; next }
    next unless /^row Array Failed:/;
    my @cells = map { s/^[^:]*://r } split /\|(?=Array)/, substr($_, 4);
    next if $cells[0] eq 'Failed';  # the count of the information section
    s/ -> .*//, s/&gt;/>/g, s/&lt;/</g, s/&amp;/&/g for @cells;
    push @failing, $violations ? "violation $cells[0] multiple $cells[1] illegal $cells[2]" : $cells[0];
  }
  return @failing;
}

my %runs;
for my $case (['clean', undef], map { [$_->[0], { file => $_->[1], from => $_->[2], to => $_->[3] }] } @FAULTS) {
  my ($name, $fault) = @$case;
  (my $folder = $name) =~ s/ /-/g;
  my $project = File::Spec->rel2abs($folder);
  my $result = SampleRun::run_object_test(studio => $studio, sample => $sample, project => $project,
                                          name => 'Kettle', scripts => ['kettle.otc', 'kettle.otd'],
                                          sources => ['kettle.cpp'], fault => $fault);
  my ($xrd) = $studio->files($result->{node}, 'XRD');
  unless ($result->{ok} && $xrd && -f $xrd) {
    print "$name: the node did not run\n$console";
    next;
  }
  $totals = '';
  my @failing = failing_rows($xrd);
  $runs{$name} = \@failing;
  print "$name: $totals\n" if !$fault;
  print "$name: ", (@failing ? join('; ', @failing) : 'no failing row'), "\n";
}
for my $f (@FAULTS) {
  my ($name, $expected) = ($f->[0], $f->[4]);
  my $got = $runs{$name} or next;
  my $same = join("\n", sort @$got) eq join("\n", sort @$expected);
  print "judge: $name fails exactly its row: ", ($same ? 'yes' : 'no'), "\n";
}
