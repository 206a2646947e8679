#!/usr/bin/perl
# An independent reader of curve tables for the tests: the same stepwise
# single-precision arithmetic, each step rounded through pack("f").
# Prints each column as "name<TAB>count<TAB>v1<TAB>v2...", values with %.9g.
use strict;
use warnings;
use Unicode::UCD qw(num);

sub f { return unpack('f', pack('f', $_[0])); }
sub digit { my ($c) = @_; return $c =~ /^[0-9]$/ ? ord($c) - 48 : num($c); }

sub cell_value {
  my ($cell) = @_;
  $cell =~ s/^\s+//;
  $cell =~ s/\s+$//;
  my ($sign, $int, $frac, $exp_sign, $exp) =
    $cell =~ /^([-+]?)(\d*)(?:[.,](\d*))?(?:[eE]([-+]?)(\d*))?/;
  my $v = f(0);
  $v = f(f($v * 10) + digit($_)) for split //, $int;
  if (defined $frac) {
    my $w = f(0.1);
    for (split //, $frac) { $v = f(f(digit($_) * $w) + $v); $w = f($w * f(0.1)); }
  }
  if (defined $exp && $exp ne '') {
    my $n = 0;
    $n = $n * 10 + digit($_) for split //, $exp;
    for (1 .. $n) {
      last if $v == 0 || $v == 9**9**9 || $v == -9**9**9;
      $v = ($exp_sign // '') eq '-' ? f($v * f(0.1)) : f($v * 10);
    }
  }
  return f($v * ($sign eq '-' ? -1 : 1));
}

open my $in, '<:encoding(UTF-8)', $ARGV[0] or die "$ARGV[0]: $!\n";
binmode STDOUT, ':encoding(UTF-8)';
my $header = <$in>;
exit 0 unless defined $header;
$header =~ s/\r?\n\z//;
exit 0 if $header eq '';
my @names = split /\t/, $header, -1;
my @columns = map { [] } @names;
while (my $line = <$in>) {
  $line =~ s/\r?\n\z//;
  next if $line eq '';
  my @cells = split /\t/, $line, -1;
  for my $k (0 .. $#names) {
    last if $k > $#cells;
    push @{ $columns[$k] }, cell_value($cells[$k]) if $cells[$k] ne '';
  }
}
for my $k (0 .. $#names) {
  print join("\t", $names[$k], scalar @{ $columns[$k] }, map { lc sprintf('%.9g', $_) } @{ $columns[$k] }), "\n";
}
