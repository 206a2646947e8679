#!/usr/bin/perl
# Checks the 168-bit integer operations against Math::BigInt: random and
# boundary operands go to the calculator's arithmetic mode, and every
# result and every overflow report is compared with the exact answer.
#
# usage: calc_pint_oracle.pl CALCPROBE [COUNT]   (CALC_ORACLE_SEED picks the seed)
use strict;
use warnings;
use Math::BigInt;
use File::Temp qw(tempfile);

my ($probe, $count) = @ARGV;
die "usage: calc_pint_oracle.pl CALCPROBE [COUNT]\n" unless defined $probe;
$count //= 250;
my $seed = $ENV{CALC_ORACLE_SEED} // 20240611;
srand($seed);

my $TWO = Math::BigInt->new(2);
my $MOD = $TWO->copy->bpow(168);
my $MAX = $TWO->copy->bpow(167)->bsub(1);
my $MIN = $TWO->copy->bpow(167)->bneg;
my $INT_MAX = Math::BigInt->new(2147483647);
my $INT_MIN = Math::BigInt->new(-2147483648);

sub big { Math::BigInt->new($_[0]) }
sub pow2 { $TWO->copy->bpow($_[0]) }
sub in_range { my ($v) = @_; $v->bcmp($MIN) >= 0 && $v->bcmp($MAX) <= 0 }

# The 168-bit pattern of a value, as 42 hexadecimal digits.
sub pattern {
  my $w = $_[0]->copy->bmod($MOD);
  my $hex = substr($w->as_hex, 2);
  return uc(('0' x (42 - length $hex)) . $hex);
}

# The signed value of a 168-bit pattern.
sub signed_of {
  my ($v) = @_;
  my $w = $v->copy->bmod($MOD);
  $w->bsub($MOD) if $w->bcmp($MAX) > 0;
  return $w;
}

sub wrapped { my ($exact) = @_; return (pattern($exact), in_range($exact) ? 0 : 1) }

# Operands: boundaries, and values of random length and sign.
my @edges = map { big($_) } (0, 1, -1, 2, -2, 7, -7, 255, 256, -256, 2147483647, -2147483648,
  2147483648, -2147483649);
push @edges, $MAX, $MIN, $MAX->copy->bsub(1), $MIN->copy->badd(1), pow2(160), pow2(160)->bneg,
  pow2(160)->bsub(1), pow2(164), pow2(84), pow2(83)->bneg, big(127)->bmul(pow2(160));

sub random_value {
  return $edges[int rand @edges]->copy if rand() < 0.2;
  my $bits = int rand 169;
  my $v = Math::BigInt->new(0);
  for (1 .. $bits) { $v->bmul(2)->badd(int rand 2) }
  $v->bneg if rand() < 0.5;
  return signed_of($v);
}

sub random_int { return int(rand(2**32)) - 2**31 if rand() < 0.7; return (0, 1, -1, 10, 256, -256, 2147483647, -2147483647)[int rand 8] }

my (@requests, @expected);
sub request { my ($line, $answer) = @_; push @requests, $line; push @expected, $answer }

for (1 .. $count) {
  my ($a, $b) = (random_value(), random_value());
  my ($pa, $pb) = (pattern($a), pattern($b));
  request("add $pa $pb", join ' ', wrapped($a->copy->badd($b)));
  request("sub $pa $pb", join ' ', wrapped($a->copy->bsub($b)));
  request("mul $pa $pb", join ' ', wrapped($a->copy->bmul($b)));
  if ($b->is_zero) {
    request("div $pa $pb", join ' ', pattern(big(0)), pattern(big(0)), 1);
  } else {
    # Truncated quotient when the signs agree, floor when they differ; the
    # remainder is |a - b x quotient|.
    my ($qm, $rm) = $a->copy->babs->bdiv($b->copy->babs);
    my $q = $qm;
    if ($a->is_neg != $b->is_neg) {
      $q = $qm->copy->bneg;
      $q->bsub(1) unless $rm->is_zero;
    }
    my $r = $a->copy->bsub($b->copy->bmul($q))->babs;
    my ($pq, $ovf) = wrapped($q);
    request("div $pa $pb", join ' ', $pq, pattern($r), $ovf);
  }
  request("and $pa $pb", join ' ', pattern($a->copy->bmod($MOD)->band($b->copy->bmod($MOD))), 0);
  request("or $pa $pb", join ' ', pattern($a->copy->bmod($MOD)->bior($b->copy->bmod($MOD))), 0);
  request("xor $pa $pb", join ' ', pattern($a->copy->bmod($MOD)->bxor($b->copy->bmod($MOD))), 0);
  request("not $pa", join ' ', pattern($a->copy->bneg->bsub(1)), 0);
  request("cmp $pa $pb", join ' ', $a->bcmp($b), 0);
  my $n = random_int();
  request("addi $pa $n", join ' ', wrapped($a->copy->badd($n)));
  request("muli $pa $n", join ' ', wrapped($a->copy->bmul($n)));
  if ($a->bcmp($INT_MIN) >= 0 && $a->bcmp($INT_MAX) <= 0) {
    request("toint $pa", "$a 0");
  } else {
    request("toint $pa", "0 1");
  }
  request("dec $pa", "$a 0");
  my $c = int(rand 270) - 5;
  my $low = $c & 255;
  if ($c < 0) {
    request("shl $pa $c", pattern(big(0)) . " 0");
    request("shr $pa $c", pattern(big(0)) . " 0");
  } else {
    request("shl $pa $c", pattern($low >= 168 ? big(0) : $a->copy->bmul(pow2($low))) . " 0");
    my $right = $low >= 168 ? big($a->is_neg ? -1 : 0) : scalar $a->copy->bdiv(pow2($low));
    request("shr $pa $c", pattern($right) . " 0");
  }
  my $w = int rand 168;
  my $fits = $a->bcmp(pow2($w)->bneg) >= 0 && $a->bcmp(pow2($w)->bsub(1)) <= 0;
  request("fits $pa $w", ($fits ? 1 : 0) . " 0");
  my $field = $a->copy->bmod(pow2($w || 1));
  my $width = $w || 1;
  my $ext = $field->copy;
  $ext->bsub(pow2($width)) if $field->bcmp(pow2($width - 1)) >= 0;
  request("sext $pa $width", pattern($ext) . " 0");
  request("trunc $pa $w", pattern($a->copy->bmod(pow2($w))) . " 0");
}

my ($fh, $input) = tempfile(UNLINK => 1);
print $fh "$_\n" for @requests;
close $fh;
open my $out, '-|', "'$probe' pint < '$input'" or die "cannot run $probe: $!\n";
my @answers = <$out>;
close $out;
die "calcprobe failed with status $?\n" if $?;

my $failures = 0;
for my $i (0 .. $#requests) {
  my $got = $answers[$i] // '(no answer)';
  chomp $got;
  next if $got eq $expected[$i];
  print "MISMATCH $requests[$i]\n  expected $expected[$i]\n  got      $got\n";
  last if ++$failures >= 20;
}
if ($failures) {
  print "seed $seed: $failures mismatch(es)\n";
  exit 1;
}
printf "ok: %d operations agree with Math::BigInt (seed %s)\n", scalar @requests, $seed;
exit 0;
