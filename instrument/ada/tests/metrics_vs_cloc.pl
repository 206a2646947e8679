#!/usr/bin/perl
# Compares the Ada scanner's line counts with cloc's on the Ada sources that
# come with the compiler: blank lines, comment lines, and code lines (ours:
# code plus mixed) must be equal file by file.
#
#   metrics_vs_cloc.pl PROBE
use strict;
use warnings;
use JSON::PP;

my ($probe) = @ARGV;
die "usage: metrics_vs_cloc.pl PROBE\n" unless $probe;
my @files = sort glob('/usr/lib/gcc/x86_64-linux-gnu/*/adainclude/*.ad[sb]');
if (!@files || system('which cloc >/dev/null 2>&1') != 0) { print "cloc or the Ada sources not available\n"; exit 77; }
my %ours;
for my $line (`$probe @files`) {
  my ($file, $code, $comment, $mixed, $empty) = split ' ', $line;
  $ours{$file} = {code => $code + $mixed, comment => $comment, blank => $empty};
}
my $json = `cloc --by-file --json --quiet @files 2>/dev/null`;
my $cloc = decode_json($json);
my @failures;
my $compared = 0;
for my $file (@files) {
  my $c = $cloc->{$file} or next;
  my $o = $ours{$file} or do { push @failures, "$file: not measured"; next };
  $compared++;
  for my $kind ('code', 'comment', 'blank') {
    push @failures, "$file: $kind $o->{$kind}, cloc $c->{$kind}" if $o->{$kind} != $c->{$kind};
  }
}
if (@failures) {
  print "FAILED: ", scalar(@failures), " differences\n", map { "  $_\n" } @failures[0 .. ($#failures < 20 ? $#failures : 19)];
  exit 1;
}
print "ok: $compared files agree with cloc\n";
exit 0;
