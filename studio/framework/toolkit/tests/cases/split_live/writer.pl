#!/usr/bin/perl
# Writes a raw dump while the splitter follows it: the first part in pieces
# that cut lines anywhere, then, once the splitter has passed its last line,
# a truncation and the second part. Keeps both parts for the independent
# routing.
use strict;
use warnings;
use Time::HiRes qw(sleep);
require "$ENV{DUMPGEN}";

my ($raw) = @ARGV;
my @parts = ([dump_lines(11, 3000), "t1 end of the first part\n"], [dump_lines(12, 2000), "t2 done\n"]);

sub write_pieces {
  my ($text, $seed) = @_;
  open my $out, '>>:raw', $raw or die "$raw: $!";
  $out->autoflush(1);
  my $pos = 0;
  while ($pos < length $text) {
    $seed = ($seed * 69069 + 1) % 4294967296;
    my $n = 1 + $seed % 150000;
    print $out substr($text, $pos, $n);
    $pos += $n;
    sleep 0.02;
  }
  close $out;
}

sub wait_for_marker {
  my ($line) = @_;
  for (1 .. 1200) {
    if (open my $in, '<:raw', 'dvlendtest.txt') { local $/; my $t = <$in>; return if index($t, $line) >= 0; }
    sleep 0.05;
  }
  die "the splitter did not reach: $line";
}

for my $i (0, 1) {
  my $text = join '', @{$parts[$i]};
  open my $keep, '>:raw', "part$i.txt" or die; print $keep $text; close $keep;
  if ($i == 1) {
    # A new run overwrites the dump: a short start, then a pause so the
    # splitter sees the file smaller than what it had read.
    open my $out, '>:raw', $raw or die; print $out substr($text, 0, 40); close $out;
    sleep 0.8;
    $text = substr($text, 40);
  }
  write_pieces($text, 7 + $i);
  wait_for_marker($parts[$i][-1]) if $i == 0;
}
