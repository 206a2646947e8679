#!/usr/bin/perl
# dvtsplit on generated traces, checked from outside by the trace core's
# listing (tdfdump): every part reloads without errors, starts with its part
# note and (after the first) its context up to the PREV. TRACES marker, and
# the objects after the markers, part after part, are the input's objects
# in order.
# Usage: check.pl WORK-DIR   (dvtsplit, tdfdump on PATH; KOLVANEDIR set)
use strict;
use warnings;
use File::Path qw(make_path remove_tree);
use FindBin;

my ($work) = @ARGV;
die "usage: check.pl WORK-DIR\n" unless defined $work;
remove_tree($work);
make_path($work);
chdir $work or die;
my $tcf = "$ENV{KOLVANEDIR}/lib/tracer.tcf";
my $gen = "$FindBin::Bin/gentrace.pl";
my $tdfgen = "$ENV{DV_SOURCE_DIR}/studio/viewers/tracecore/tests/tdfgen.pl";

my $failures = 0;
sub check {
  my ($ok, $what) = @_;
  print(($ok ? "ok" : "not ok") . " - $what\n");
  $failures++ unless $ok;
  return $ok;
}

# The objects of a listing, in order, without what a part adds or repeats.
sub objects {
  my ($tsf, $tdf) = @_;
  my @lines = `tdfdump $tsf $tdf 2>&1`;
  return (undef, join('', grep { /:\d+:/ } @lines)) if $? != 0 || grep { /^\S+:\d+:/ } @lines;
  @lines = grep { !/^(block |restart)/ } @lines;
  s/ (returned|open)\b// for @lines;
  s/ ended=(yes|no)// for @lines;
  # Instances met before their NI, and occurrences, are numbered in each file from 0.
  s/\bobj\d+://g for @lines;
  s/ occurrence=\d+//g for @lines;
  return (\@lines, '');
}

sub run_case {
  my ($name, $tsf, $tdf, $limit) = @_;
  my $dir = "$work/$name";
  make_path($dir);
  chdir $dir or die;
  system('dvtsplit', $tcf, "../$tsf", "../$tdf", '-s', $limit);
  check($? == 0, "$name: dvtsplit ends with 0");
  my @parts = sort glob('dvt*.tdf');
  check(@parts >= 3, "$name: " . scalar(@parts) . " parts");
  my ($input) = objects("../$tsf", "../$tdf");
  my @joined;
  my $n = 0;
  for my $part (@parts) {
    ++$n;
    open(my $h, '<', $part) or die;
    my $first = <$h>;
    close $h;
    check($first eq qq(NT "tdfsplit#$n"\n), "$name: $part begins with its part note");
    my ($objects, $errors) = objects("../$tsf", $part);
    next unless check(defined $objects, "$name: $part reloads without errors") || print "# $errors";
    my @body = @$objects;
    if ($n > 1) {
      my ($at) = grep { $body[$_] =~ /^synchronisation "PREV\. TRACES"/ } 0 .. $#body;
      next unless check(defined $at, "$name: $part holds its context up to PREV. TRACES");
      splice(@body, 0, $at + 1);
    }
    if ($n < @parts) {
      check($body[-1] =~ /^synchronisation "NEXT TRACES"/, "$name: $part ends with NEXT TRACES");
      pop @body;
    }
    push @joined, @body;
  }
  my $same = @joined == @$input && !grep { $joined[$_] ne $input->[$_] } 0 .. $#joined;
  check($same, "$name: the parts' own objects are the input's, in order (" . scalar(@joined) . " objects)");
  unless ($same) {
    for my $i (0 .. $#joined) {
      if (($input->[$i] // '') ne $joined[$i]) { print "# first difference at $i:\n# input: ", $input->[$i] // "(none)\n", "# parts: $joined[$i]"; last; }
    }
  }
  chdir $work or die;
}

system('perl', $gen, 12000, 1, 'objects1.tsf', 'objects1.tdf') == 0 or die;
system('perl', $gen, 12000, 7, 'objects7.tsf', 'objects7.tdf') == 0 or die;
system('perl', $tdfgen, 30000, 'port.tsf', 'port.tdf') == 0 or die;
run_case('objects1-s40', 'objects1.tsf', 'objects1.tdf', 40);
run_case('objects7-s64', 'objects7.tsf', 'objects7.tdf', 64);
run_case('port-s60', 'port.tsf', 'port.tdf', 60);

print $failures ? "$failures check(s) failed\n" : "all checks passed\n";
exit($failures ? 1 : 0);
