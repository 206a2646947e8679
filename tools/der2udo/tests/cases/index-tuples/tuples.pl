#!/usr/bin/perl
# Checks the index tuples of der2udo's vector and matrix lines against a
# brute-force enumeration. `tuples.pl make N SEED > x.klv` writes N inputs of
# random dimensions (one to three, each 1 to 4) and widths (0 to two beyond
# the number of tuples); `tuples.pl check x.klv x.ptu` enumerates every tuple
# of each variable's dimensions, keeps those among the first `width` that
# the stepping (first index fastest) reaches, and for every element number
# the one reached first, then compares with the script's lines.
use strict;
use warnings;

my $mode = shift // '';
if ($mode eq 'make') {
  my ($n, $seed) = @ARGV;
  srand($seed);
  print "<SystemName>tuples</SystemName>\n";
  for my $v (1 .. $n) {
    my @d = map { 1 + int(rand(4)) } 1 .. 1 + int(rand(3));
    my $size = 1;
    $size *= $_ for @d;
    my $w = int(rand($size + 3));
    print "<In>\n<IdentifierInput>t$v</IdentifierInput>\n<Width>$w</Width>\n";
    print "<Dimension>[", join(', ', @d), "]</Dimension>\n</In>\n";
  }
  exit 0;
}
die "usage: tuples.pl make N SEED | check FILE.klv FILE.ptu\n" unless $mode eq 'check' && @ARGV == 2;
my ($klv, $ptu) = @ARGV;

# The variables of the information file.
my (%dims, %width, @order, $name);
open my $k, '<', $klv or die "$klv: $!";
while (<$k>) {
  $name = $1, push @order, $1 if /<IdentifierInput>(\w+)</;
  $width{$name} = $1 if /<Width>(\d+)</;
  $dims{$name} = [/(\d+)/g] if /<Dimension>/;
}

# Every tuple of the product of the dimensions, by brute force.
sub all_tuples {
  my @d = @_;
  return ([]) unless @d;
  my $last = pop @d;
  return map { my $t = $_; map { [@$t, $_] } 0 .. $last - 1 } all_tuples(@d);
}

my %want;
for my $v (@order) {
  my @d = @{ $dims{$v} };
  my $w = $width{$v};
  my $vector = @d == 2 && ($d[0] == 1 || $d[1] == 1);
  my %first;    # element number -> [position in the stepping, tuple]
  for my $t (all_tuples(@d)) {
    # The position of the tuple in the stepping: mixed radix, first index lowest.
    my ($pos, $scale) = (0, 1);
    for my $j (0 .. $#d) { $pos += $t->[$j] * $scale; $scale *= $d[$j]; }
    next if $pos >= $w;
    # Its element number: the first index, plus each further index times the
    # dimension before it.
    my $num = $t->[0];
    $num += $d[$_ - 1] * $t->[$_] for 1 .. $#d;
    $first{$num} = [$pos, $t] if !$first{$num} || $first{$num}[0] > $pos;
  }
  $want{$v} = join ' ', map { my $i = $vector ? $_ : join(',', @{ $first{$_}[1] }); "$_:$i" }
                        grep { $first{$_} } 0 .. $w - 1;
}

my %got = map { $_ => '' } @order;
open my $p, '<', $ptu or die "$ptu: $!";
while (<$p>) {
  next unless /^     VAR ACCESS_DATA_IN\(rtU,(\w+)(?:\[(\d+)\])?\), INIT=\w+_real_access\(([\d,]+),\(J-1\)\)/;
  $got{$1} .= ($got{$1} eq '' ? '' : ' ') . ($2 // 0) . ":$3";
}
my $bad = 0;
for my $v (@order) {
  next if $got{$v} eq $want{$v};
  print "$v [@{ $dims{$v} }] width $width{$v}:\n  script: $got{$v}\n  wanted: $want{$v}\n";
  $bad++;
}
print scalar(@order) - $bad, " of ", scalar(@order), " variables agree\n";
exit($bad ? 1 : 0);
