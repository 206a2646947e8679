#!/usr/bin/perl
# Prints what metrics files hold, one line a measured function and one line of
# file metrics a file, after xmllint has read each one:
#   metlist.pl FILE.met...
#   FILE.met: xmllint refuses it            (when it is not well-formed)
#   FILE.met NAME line L: VG=.. Statements=.. NestedLevel=..
#   FILE.met file: n1_n2=.. N1_N2=.. Volume=.. ... Empty=..  output=ERROR-FLAG
use strict;
use warnings;

for my $file (@ARGV) {
  if (system('xmllint', '--noout', $file) != 0) {
    print "$file: xmllint refuses it\n";
    next;
  }
  open my $in, '<', $file or die "$file: $!\n";
  my $text = do { local $/; <$in> };
  close $in;
  my ($items, $metrics) = $text =~ m{(?:<ITEMS>(.*)</ITEMS>\n)?<METRICS>\n(.*?)</METRICS>\n<OUTPUT}s;
  while (($items // '') =~ m{<(\w+) Name="([^"]*)" Line="(\d+)" >\n<METRICS>\n(.*?)</METRICS>}gs) {
    my ($kind, $name, $line, $values) = ($1, $2, $3, $4);
    my @pairs = $values =~ m{<METRIC Key="([^"]*)" Value="([^"]*)"/>}g;
    my @shown;
    push @shown, shift(@pairs) . '=' . shift(@pairs) while @pairs;
    print "$file $kind $name line $line: @shown\n";
  }
  my @pairs = ($metrics // '') =~ m{<METRIC Key="([^"]*)" Value="([^"]*)"/>}g;
  my @shown;
  push @shown, shift(@pairs) . '=' . shift(@pairs) while @pairs;
  my ($error) = $text =~ m{<OUTPUT Error="(\d)">};
  print "$file file: @shown output=", $error // '?', "\n";
}
