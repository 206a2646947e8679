#!/usr/bin/perl
# static-vs-gnat.pl: writes a package of constants and named numbers
# (mod, rem and / with every sign pair, powers beyond 64 bits, 'FIRST,
# 'LAST, 'POS and 'VAL of every predefined type of STANDARD, real literals
# with exponents), a gnat program that prints each of them, and compares
# what the program prints with the static values fe95xref gives.
# Run in an empty folder; fe95xref and gnatmake must be on PATH.
# Prints each difference, then "<n> values, <m> differ"; ends with 1 when a
# value differs or is missing.
use strict;
use warnings;
use FindBin;
use Math::BigFloat;

my $ada95 = "$FindBin::Bin/../../../ports/linux-gcc/ana/ada95.alk";

# Each entry: name, declaration after the colon, how the program prints it
# ("big": a universal integer; "int": an integer type; "pos": an
# enumeration type, by position; "real": a real value).
my @entries;
sub add { push @entries, [@_]; }

my %sign = (P => '', N => '-');
for my $op (['MOD', 'mod'], ['REM', 'rem'], ['DIV', '/']) {
  for my $l (qw(P N)) {
    for my $r (qw(P N)) {
      add("$op->[0]_${l}7_${r}3", "constant := ($sign{$l}7) $op->[1] ($sign{$r}3)", 'big');
      add("T$op->[0]_${l}7_${r}3", "constant Integer := Integer'($sign{$l}7) $op->[1] ($sign{$r}3)", 'int');
      add("R$op->[0]_${l}6_${r}3", "constant := ($sign{$l}6) $op->[1] ($sign{$r}3)", 'big');
    }
  }
}
add('NEG_MOD', 'constant := -7 mod 3', 'big');
add('NEG_REM', 'constant := -7 rem (-3)', 'big');
add('POW_100', 'constant := 2 ** 100', 'big');
add('POW_100_M1', 'constant := 2 ** 100 - 1', 'big');
add('NEG_POW_63', 'constant := -2 ** 63', 'big');
add('BIG_DIV', 'constant := 10 ** 30 / 7', 'big');
add('BIG_MOD', 'constant := 2 ** 100 mod 97', 'big');
add('BIG_NEG_REM', 'constant := (-2 ** 90) rem 1_000_003', 'big');
add('BASED_INT', 'constant := 16#FF_FF# + 2#1010# + 8#777#E2', 'big');

my @reals = ('1.5E3', '2.5E-3', '16#1.8#E2', '1.0E+10', '123_456.789E-2', '2#1.1#E-1', '1.0E-30',
             '7.0 / 2.0', '-7.0 / 2.0', '1.0 / 3.0', '2.5 * 4', '4 * 2.5', '2.5 / 4', '10.0 ** 3', '2.0 ** (-2)',
             '16#F.F#E1', '0.000_001E6');
for my $i (0 .. $#reals) { add("REAL_$i", "constant := $reals[$i]", 'real'); }

for my $t (qw(INTEGER NATURAL POSITIVE SHORT_SHORT_INTEGER SHORT_INTEGER LONG_INTEGER LONG_LONG_INTEGER)) {
  add("${t}_FIRST", "constant $t := ${t}'FIRST", 'int');
  add("${t}_LAST", "constant $t := ${t}'LAST", 'int');
  add("${t}_POS_FIRST", "constant := ${t}'POS (${t}'FIRST)", 'big');
  add("${t}_POS_LAST", "constant := ${t}'POS (${t}'LAST)", 'big');
  add("${t}_VAL", "constant $t := ${t}'VAL (5)", 'int');
}
for my $t (qw(BOOLEAN CHARACTER WIDE_CHARACTER)) {
  add("${t}_FIRST", "constant $t := ${t}'FIRST", "pos $t");
  add("${t}_LAST", "constant $t := ${t}'LAST", "pos $t");
  add("${t}_POS_LAST", "constant := ${t}'POS (${t}'LAST)", 'big');
  add("${t}_POS_VAL", "constant := ${t}'POS (${t}'VAL (1))", 'big');
  add("${t}_VAL", "constant $t := ${t}'VAL (1)", "pos $t");
}
add('CHARACTER_VAL_65', "constant CHARACTER := CHARACTER'VAL (65)", 'pos CHARACTER');
add('CHARACTER_POS_Z', "constant := CHARACTER'POS ('z')", 'big');
for my $t (qw(SHORT_FLOAT FLOAT LONG_FLOAT LONG_LONG_FLOAT DURATION)) {
  add("${t}_FIRST", "constant $t := ${t}'FIRST", 'real');
  add("${t}_LAST", "constant $t := ${t}'LAST", 'real');
}

open my $spec, '>', 'consts.ads' or die "consts.ads: $!\n";
print $spec "package Consts is\n";
print $spec "   $_->[0] : $_->[1];\n" for @entries;
print $spec "end Consts;\n";
close $spec;

open my $main, '>', 'print_consts.adb' or die "print_consts.adb: $!\n";
print $main <<'ADA';
with Ada.Text_IO; use Ada.Text_IO;
with Consts; use Consts;
procedure Print_Consts is
   package Real_IO is new Ada.Text_IO.Float_IO (Long_Long_Float);
   procedure Big (Name : String; Negative : Boolean; High, Low : Long_Long_Integer) is
      Digits_Low : constant String := Long_Long_Integer'Image (Low);
      Padded : String (1 .. 18) := (others => '0');
   begin
      Put (Name & " ");
      if Negative then
         Put ("-");
      end if;
      if High = 0 then
         Put_Line (Digits_Low (2 .. Digits_Low'Last));
      else
         Padded (19 - (Digits_Low'Length - 1) .. 18) := Digits_Low (2 .. Digits_Low'Last);
         Put_Line (Long_Long_Integer'Image (High) (2 .. Long_Long_Integer'Image (High)'Last) & Padded);
      end if;
   end Big;
   procedure Real (Name : String; Value : Long_Long_Float) is
   begin
      Put (Name & " ");
      Real_IO.Put (Value, Fore => 1, Aft => 25, Exp => 5);
      New_Line;
   end Real;
begin
ADA
for my $e (@entries) {
  my ($name, undef, $kind) = @$e;
  if ($kind eq 'big') {
    print $main "   Big (\"$name\", $name < 0, abs $name / 10 ** 18, abs $name mod 10 ** 18);\n";
  } elsif ($kind eq 'int') {
    print $main "   Put_Line (\"$name \" & Long_Long_Integer'Image (Long_Long_Integer ($name)));\n";
  } elsif ($kind =~ /^pos (\S+)/) {
    print $main "   Put_Line (\"$name \" & Long_Long_Integer'Image (Long_Long_Integer ($1'Pos ($name))));\n";
  } elsif ($name =~ /^DURATION/) {
    print $main "   Put_Line (\"$name \" & Duration'Image ($name));\n";
  } else {
    print $main "   Real (\"$name\", Long_Long_Float ($name));\n";
  }
}
print $main "end Print_Consts;\n";
close $main;

system('gnatmake -q -gnat95 print_consts.adb > gnatmake.log 2>&1') == 0
  or die "gnatmake failed:\n" . `cat gnatmake.log`;
my %gnat;
for (`./print_consts`) {
  $gnat{$1} = $2 if /^(\S+)\s+(\S+)\s*$/;
}
my %ours;
for (`fe95xref -l "$ada95" -file consts.ads`) {
  $ours{$1} = $2 if /^= (\S+) (\S+)$/;
}

# Integers compare exactly; reals within a relative 1e-15.
sub same {
  my ($kind, $a, $b) = @_;
  if ($kind ne 'real') {
    s/^\+// for $a, $b;
    return $a eq $b;
  }
  my $x = Math::BigFloat->new($a);
  my $y = Math::BigFloat->new($b);
  return 0 if $x->is_nan || $y->is_nan;
  my $diff = ($x - $y)->babs;
  my ($ax, $ay) = ($x->copy->babs, $y->copy->babs);
  my $scale = $ax > $ay ? $ax : $ay;
  return $diff->is_zero || $diff <= $scale * Math::BigFloat->new('1e-15');
}

my $differ = 0;
for my $e (@entries) {
  my ($name, undef, $kind) = @$e;
  my $g = $gnat{$name};
  my $o = $ours{$name};
  if (!defined $g || !defined $o || !same($kind, $g, $o)) {
    $differ++;
    printf "%s: gnat %s, fe95xref %s\n", $name, $g // 'nothing', $o // 'nothing';
  }
}
printf "%d values, %d differ\n", scalar @entries, $differ;
exit($differ ? 1 : 0);
