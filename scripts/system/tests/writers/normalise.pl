#!/usr/bin/perl
# Checks the numbers that tie a static trace context to its test description
# and puts the run's own values aside, so that both files can be compared
# with expected ones:
#   normalise.pl ROOT
# The ID line of each script file's block must be the file's size plus the
# sum of (character - 32) over its absolute directory, then the process
# identifier plus the file's CRC plus the sum of (character - 32) over the
# date text; the generation identifier, the date and the ID lines are then
# replaced by DATE, PID, KEY and CHECK in ROOT.tdc, ROOT_dyn.tsf and ROOT.h.
use strict;
use warnings;

my $root = shift // die "usage: normalise.pl ROOT\n";
sub slurp { open my $h, '<', $_[0] or die "$_[0]: $!\n"; local $/; my $t = <$h>; close $h; return $t; }
sub spew { open my $h, '>', $_[0] or die "$_[0]: $!\n"; print $h $_[1]; close $h; }
sub sum { my $s = 0; $s += unpack('c', $_) - 32 for split //, $_[0]; return $s; }

my $tdc = slurp("$root.tdc");
my ($date, $pid) = $tdc =~ /^DRAVO Gravenel .*"(.*) (\d+)"$/m or die "$root.tdc: no generation identifier\n";
my %files;
while ($tdc =~ /^CF\d+ "([^"]*)", "[^"]*", "([^"]*)", "(\d+)", "(\d+)"$/mg) { $files{"$2/$1"} = [$2, $3, $4]; }
my $tsf = slurp("${root}_dyn.tsf");
my $blocks = 0;
while ($tsf =~ /^ID (\d+) (\d+)\nSO "([^"]*)"/mg) {
  my ($key, $check, $path) = ($1, $2, $3);
  my $f = $files{$path} or die "$root\_dyn.tsf: $path is not a script file of the description\n";
  my ($dir, $size, $crc) = @$f;
  # The key may have been raised to keep two files apart.
  die "$path: key $key below its size and directory sum\n" if $key < $size + sum($dir);
  die "$path: check $check, expected ".($pid + $crc + sum($date))."\n" if $check != $pid + $crc + sum($date);
  ++$blocks;
}
print "$blocks script file block(s) identified\n";
$tdc =~ s/\Q$date $pid\E/DATE PID/; $tdc =~ s/^H1 "\Q$date\E"$/H1 "DATE"/m;
$tsf =~ s/^ID (\d+) (\d+)$/($1 == 1 && $2 == 1) ? "ID 1 1" : "ID KEY CHECK"/mge;
spew("$root.tdc", $tdc);
spew("${root}_dyn.tsf", $tsf);
if (-e "$root.h") { my $h = slurp("$root.h"); $h =~ s/\Q$date $pid\E/DATE PID/; spew("$root.h", $h); }
