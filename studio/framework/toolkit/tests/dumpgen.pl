#!/usr/bin/perl
# Writes raw result dump lines for the splitter's tests and benchmark: every
# record code of the routing table, unknown codes, end-marker lines, lines
# of 100 kB, carriage returns and bytes from 0x80 up, from a fixed seed.
#   dumpgen.pl SEED COUNT          COUNT lines on standard output
# As a module (require), dump_lines(SEED, COUNT) returns them.
use strict;
use warnings;

my @codes = qw(PB PE PF PO PS PT PU PX PY QD QF QS QT QU CO DC DT EI FT NT TA TB TE TP
               AC BA CI CS DB DI EA ED GL HS ID IN LE LK LS MC ME MR MS NI NO OT SA SF SI SO ST SY TI TM TS TU TX US
               AB ZZ XQ);
my @odd = ("t1 marker", "ta", "te not an end", "t", "t\x80x", "hello", "A1 digit", "", "  blank first", "\xe9t\xe9",
           "PT", "Q", "lower case");

sub dump_lines {
  my ($seed, $count) = @_;
  my $state = $seed;
  my $rand = sub { $state = ($state * 1103515245 + 12345) % 2147483648; return ($state >> 8) % $_[0]; };
  my @lines;
  for my $i (1 .. $count) {
    my $r = $rand->(1000);
    my $line;
    if ($r < 3) {
      $line = $codes[$rand->(scalar @codes)] . ' ' . ('x' x 100000) . " $i";
    } elsif ($r < 80) {
      $line = $odd[$rand->(scalar @odd)];
    } else {
      $line = $codes[$rand->(scalar @codes)] . " $i " . join(' ', map { $rand->(100000) } 1 .. $rand->(8));
    }
    $line .= "\r" if $rand->(20) == 0;
    push @lines, "$line\n";
  }
  return @lines;
}

unless (caller) {
  my ($seed, $count) = @ARGV;
  die "usage: dumpgen.pl SEED COUNT\n" unless defined $count;
  binmode STDOUT;
  print dump_lines($seed, $count);
}
1;
