#!/usr/bin/perl
# Plants the fault a planted-fault file describes (file, from, to) in the
# copy of the sample in the current folder; fails when the line is not there.
use strict;
use warnings;
my %f;
open my $h, '<', $ARGV[0] or die "$ARGV[0]: $!\n";
while (<$h>) { next if /^\s*(#|$)/; chomp; my ($k, $v) = /^(\w+)\s*=\s*(.*)$/ or next; $f{$k} = $v; }
close $h;
open my $in, '<', $f{file} or die "$f{file}: $!\n";
my $text = do { local $/; <$in> };
close $in;
my $at = index($text, $f{from});
die "planted-fault: '$f{from}' is not in $f{file}\n" if $at < 0;
substr($text, $at, length $f{from}) = $f{to};
open my $out, '>', $f{file} or die "$f{file}: $!\n";
print $out $text;
close $out;
