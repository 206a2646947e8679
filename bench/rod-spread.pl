#!/usr/bin/perl
# Moves the repetitions of a generated run apart in time: every record of the
# Nth block opened by `DS "meet"` gets N * 100 added to its time, so the
# report data of bench/exchange-rio.pl's runs go forward like a real tester's.
#
#   perl bench/rod-spread.pl IN.rod OUT.rod
use strict;
use warnings;

my @tags = qw(SY RE SC IT DE PR PE RU PO XX XI DT XE YI YT FE DP FP DS DA PA DW DX EV CH FS SN UN
              CO ER PT RD EX PP PQ BF BC DB IE CF TP FW FF FQ FV FX FO FA FN FR FT TN TF FB IC ID);
my %type;
@type{@tags} = (0 .. $#tags);
# Which quoted field holds the time, by record type.
my %time_field;
$time_field{$_} = 1 for 10, 11, 12, 40;
$time_field{$_} = 2 for 16, 50, 51, 52, 53;
$time_field{$_} = 5 for 18, 19, 21, 23, 31, 41, 55;
$time_field{26} = 6;
$time_field{54} = 7;

my ($in, $out) = @ARGV;
die "usage: rod-spread.pl IN.rod OUT.rod\n" unless defined $out;
open my $r, "<", $in or die "$in: $!";
open my $w, ">", $out or die "$out: $!";
my $rep = 0;
while (my $line = <$r>) {
  $rep++ if $line =~ /^DS "meet"/;
  my $t = $type{substr($line, 0, 2)};
  my $f = defined $t ? $time_field{$t} : undef;
  if ($rep && $f) {
    my $n = 0;
    $line =~ s/"((?:[^"]|"")*)"/my $v = $1; ++$n == $f && $v =~ m{^\d+$} ? '"' . ($v + 100 * $rep) . '"' : "\"$v\""/ge;
  }
  print $w $line;
}
close $w or die "$out: $!";
