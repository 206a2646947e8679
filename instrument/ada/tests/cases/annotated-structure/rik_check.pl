#!/usr/bin/perl
# Checks the annotated structure of a coverage description: with its markup
# taken out (and "@@" read as "@") it is the source without carriage
# returns (pop-up texts are the viewer's, not the source's), and its
# elements open and close in pairs.
use strict;
use warnings;

my ($fdc, $source) = @ARGV;
local $/;
open my $in, '<', $fdc or die "$fdc: $!";
my $text = <$in>;
open my $src, '<', $source or die "$source: $!";
my $want = <$src> =~ s/\r//gr;
my ($section) = $text =~ /\n\@RIK\n.*?\n\@\@NODE TYPE=FILE NAME="[^"]*"[^@]*\@(.*)\@\/NODE \/RIK\@\n\z/s
  or die "$fdc: no annotated structure\n";
my (%open, $plain, $in_popup);
$plain = '';
while ($section =~ /\G(?:([^@]+)|\@\@|\@([^@]*)\@)/gc) {
  if (defined $1) { $plain .= $1 unless $in_popup; next; }
  if (!defined $2) { $plain .= '@' unless $in_popup; next; }
  my $m = $2;
  $in_popup = 1 if $m =~ /^-POPUP/;
  $in_popup = 0 if $m =~ /\/POPUP$/;
  $open{$1}++ while $m =~ /^(NODE|DECISION|JUMP|COMMENT|POPUP)\b/g;
  $open{$1}-- while $m =~ /(?:^|\s)\/(NODE|DECISION|JUMP|COMMENT|POPUP)\b/g;
}
die "$fdc: stray text at " . pos($section) . "\n" if (pos($section) // 0) != length $section;
my @bad = grep { $open{$_} } sort keys %open;
print "$fdc: unbalanced @bad\n" if @bad;
print "$fdc: the annotated structure does not hold the source\n" if $plain ne $want;
