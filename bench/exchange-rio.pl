#!/usr/bin/perl
# Writes a result file of about RECORDS records for the description
# reports/system/tests/fixtures/exchange.tdc: the fixture's scenario "meet"
# repeated (about 31 records a repetition, one in eight failing its call).
#
#   perl bench/exchange-rio.pl RECORDS OUT-FILE FIXTURE-RIO
use strict;
use warnings;

my ($records, $file, $fixture) = @ARGV;
die "usage: exchange-rio.pl RECORDS OUT-FILE FIXTURE-RIO\n" unless defined $fixture;
open my $in, "<", $fixture or die "$fixture: $!";
my @lines = <$in>;
close $in;
# The fixture: header and preamble (6 lines with the root scenario),
# the second, passing repetition of "meet" with its termination, then the end.
my @head = @lines[0 .. 5];
my @meet = @lines[35 .. 63];
my @tail = @lines[64 .. $#lines];
open my $out, ">", $file or die "$file: $!";
print $out @head;
my $n = 6;
my $i = 0;
while ($n + @meet + @tail <= $records) {
  my @m = @meet;
  s/^a28 "0"/a28 "1"/ for $i % 8 ? () : @m;
  print $out @m;
  $n += @m;
  $i++;
}
print $out @tail;
close $out or die "$file: $!";
