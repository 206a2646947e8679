#!/usr/bin/perl
# Array values of test scripts against C: each value list is expanded by the
# analyser into one selecting expression over I1, I2, ...; a gcc-built
# program compares it, element by element, with the array that the
# equivalent C designated initialiser gives.
# Usage: cana_oracle_gcc_values.pl DEVBIN
use strict;
use warnings;
use File::Temp qw(tempdir);

my ($devbin) = @ARGV;
die "usage: cana_oracle_gcc_values.pl DEVBIN\n" unless $devbin;
my $dir = tempdir(CLEANUP => 1);

# Dimensions, the script's value list, the C initialiser of the same array.
my @cases = (
  ['0..2', '{1, 2, 3}', '{1, 2, 3}'],
  ['1..3', '{1, 2, 3}', '{1, 2, 3}'],
  ['0..2', '{7}', '{[0 ... 2] = 7}'],
  ['0..3', '{others => 1}', '{[0 ... 3] = 1}'],
  ['0..9', '{2 => 5, 4..6 => 7, others => 0}', '{[0 ... 9] = 0, [2] = 5, [4 ... 6] = 7}'],
  ['0..4', '{0 => 1, 4 => 9, others => -1}', '{[0 ... 4] = -1, [0] = 1, [4] = 9}'],
  ['0..2', '{0 => 4, 1..2 => 5}', '{4, 5, 5}'],
  ['0..3', "{10 + 1, 2 * 3, 'a', others => 0}", "{11, 6, 'a', 0}"],
  ['0..5', '{1..3 => 2 * 4, others => 1 << 4}', '{[0 ... 5] = 16, [1 ... 3] = 8}'],
  ['0..1,0..2', '{{1, 2, 3}, {4, 5, 6}}', '{{1, 2, 3}, {4, 5, 6}}'],
  ['0..2,0..1', '{{others => 7}, {1, 2}, {3, 4}}', '{{7, 7}, {1, 2}, {3, 4}}'],
  ['1..2,5..6', '{{1, 2}, {3, 4}}', '{{1, 2}, {3, 4}}'],
  ['0..1,0..1,0..1', '{{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}}', '{{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}}'],
  ['0..3,0..1', '{1 => {8, 9}, others => {0, 1}}', '{{0, 1}, {8, 9}, {0, 1}, {0, 1}}'],
);

# Runs the probe without a shell (values hold quotes); gives its standard
# output (chomped) and standard error.
sub probe {
  my ($bin, @args) = @_;
  open my $saved, '>&', \*STDERR or die;
  open STDERR, '>', "$dir/err" or die;
  open my $out, '-|', "$bin/cana_probe", @args or die "cana_probe: $!";
  my $text = do { local $/; <$out> } // '';
  close $out;
  open STDERR, '>&', $saved or die;
  chomp $text;
  my $err = do { local $/; open my $e, '<', "$dir/err" or die; <$e> } // '';
  return ($text, $err);
}

my $c = "#include <stdio.h>\nint main(void) {\n  int failures = 0;\n";
my $n = 0;
for my $case (@cases) {
  my ($dims, $value, $init) = @$case;
  my ($expanded, $messages) = probe($devbin, 'init', '-', $dims, $value);
  die "analyser messages for $value:\n$messages" if $messages ne '';
  my @bounds = map { [split /\.\./] } split /,/, $dims;
  my $decl = join '', map { '[' . ($_->[1] - $_->[0] + 1) . ']' } @bounds;
  $n++;
  $c .= "  {\n    int ref$decl = $init;\n";
  my $index = '';
  for my $k (0 .. $#bounds) {
    my $v = 'I' . ($k + 1);
    $c .= "    for (int $v = $bounds[$k][0]; $v <= $bounds[$k][1]; $v++)\n";
    $index .= "[$v - $bounds[$k][0]]";
  }
  my $where = join ', ', map { 'I' . ($_ + 1) . '=%d' } 0 .. $#bounds;
  my $args = join ', ', map { 'I' . ($_ + 1) } 0 .. $#bounds;
  $c .= "      if (($expanded) != ref$index) {\n"
      . "        printf(\"case $n ($value): $where gives %d, not %d\\n\", $args, ($expanded), ref$index);\n"
      . "        failures++;\n      }\n  }\n";
}
$c .= "  return failures != 0;\n}\n";
open my $out, '>', "$dir/values.c" or die;
print $out $c;
close $out;
system("gcc -std=gnu11 -w -o '$dir/values' '$dir/values.c'") == 0 or die "gcc failed on\n$c";
system("'$dir/values'") == 0 or exit 1;
print "ok: $n value lists agree with their designated initialisers\n";
exit 0;
