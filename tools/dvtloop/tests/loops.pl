#!/usr/bin/perl
# dvtloop against a brute-force period finder. Traces are made of tokens:
# a synchronisation titled with a token name, or a message and its return
# (Mn, Rn). The finder compresses a token list by taking, left to right,
# the runs of the shortest repeated pattern (not starting at a return), as
# often as they repeat, then starts again on the compressed list, loops
# counting as single tokens, until nothing changes. dvtloop's output is
# read back into the same notation: ( tokens )k for a loop of k iterations.
# Usage: loops.pl WORK-DIR   (dvtloop, tdfdump on PATH; KOLVANEDIR set)
use strict;
use warnings;
use File::Path qw(make_path remove_tree);

my ($work) = @ARGV;
die "usage: loops.pl WORK-DIR\n" unless defined $work;
remove_tree($work);
make_path($work);
chdir $work or die;
my $tcf = "$ENV{KOLVANEDIR}/lib/tracer.tcf";
open(my $s, '>', 'm.tsf') or die;
print $s qq(DB "Hexorin-Tracer"\nSO "/src/main.c" 1700000000 "txt"\nIN "File" 33 "main.c"\n);
print $s qq(MS $_ "routine$_"\n) for 1 .. 32;
print $s "ID 1001 2001\nED\n";
close $s;

my $failures = 0;
sub check {
  my ($ok, $what) = @_;
  print(($ok ? "ok" : "not ok") . " - $what\n");
  $failures++ unless $ok;
  return $ok;
}

# Compresses, left to right, every run of a pattern of exactly `p` tokens
# repeated at once (not starting at a return); true when one was found.
sub compress_period {
  my ($t, $p) = @_;
  my @out;
  my $i = 0;
  my $found = 0;
  while ($i < @$t) {
    if ($i + 2 * $p <= @$t && $t->[$i] !~ /^R/ && $t->[$i] eq $t->[$i + $p]) {
      my $pat = join(' ', @$t[$i .. $i + $p - 1]);
      if ($pat eq join(' ', @$t[$i + $p .. $i + 2 * $p - 1])) {
        my $k = 2;
        $k++ while $i + ($k + 1) * $p <= @$t && join(' ', @$t[$i + $k * $p .. $i + ($k + 1) * $p - 1]) eq $pat;
        push @out, "( $pat )$k";
        $i += $k * $p;
        $found = 1;
        next;
      }
    }
    push @out, $t->[$i++];
  }
  @$t = @out;
  return $found;
}

# Shortest periods first, so that inner repeats become loops before the
# runs that hold them; after every change the search starts again at 1.
sub brute {
  my ($tokens, $max) = @_;
  my $t = [@$tokens];
  PASS: for (;;) {
    for my $p (1 .. $max) {
      last if 2 * $p > @$t;
      next PASS if compress_period($t, $p);
    }
    return join(' ', @$t);
  }
}

# The trace of a token list; input loops are written "LS k" ... "LE" tokens.
sub write_trace {
  my ($file, @tokens) = @_;
  open(my $d, '>', $file) or die;
  print $d qq(TU "ns"\nSF 1 1001 2001\nNI 33 1\n);
  for (@tokens) {
    if (/^M(\d+)$/) { print $d "ME $1 1\n"; }
    elsif (/^R(\d+)$/) { print $d "MR $1\n"; }
    elsif (/^LS(\d+)$/) { print $d "LS $1\n"; }
    elsif ($_ eq 'LE') { print $d "LE\n"; }
    else { print $d qq(SY "$_" 1\n); }
  }
  close $d;
}

# dvtloop's output in the finder's notation (the instance and selections left out).
sub read_output {
  my ($file) = @_;
  open(my $h, '<', $file) or return '<no output>';
  my @stack = ([]);
  my $first = <$h>;
  return "<no NT first: $first>" unless $first eq "NT\n";
  while (<$h>) {
    if (/^SY "([^"]*)"/) { push @{$stack[-1]}, $1; }
    elsif (/^ME (\d+)/) { push @{$stack[-1]}, "M$1"; }
    elsif (/^MR (\d+)/) { push @{$stack[-1]}, "R$1"; }
    elsif (/^LS (\d+)/) { push @stack, [$1]; }
    elsif (/^LE/) { my $f = pop @stack; my $k = shift @$f; push @{$stack[-1]}, "( @$f )$k"; }
  }
  return join(' ', @{$stack[0]});
}

sub dvtloop {
  my ($name, $tokens, @options) = @_;
  write_trace("$name.tdf", @$tokens);
  system('dvtloop', $tcf, 'm.tsf', "$name.tdf", '-o', "$name.out.tdf", @options);
  check($? == 0, "$name: dvtloop ends with 0") or return '';
  return read_output("$name.out.tdf");
}

# The table of the loop rules.
my @table = (
  ['ABABAB', [qw(A B A B A B)], [], '( A B )3'],
  ['AAAA', [qw(A A A A)], [], '( A )4'],
  ['ABCABC-l2', [qw(A B C A B C)], ['-l', 2], 'A B C A B C'],
  ['ABCABC-l0', [qw(A B C A B C)], ['-l', 0], 'A B C A B C'],
  ['ABCABC', [qw(A B C A B C)], [], '( A B C )2'],
  ['calls', [qw(M1 R1 M1 R1 M1 R1)], [], '( M1 R1 )3'],
  ['nested', [qw(A A A B A A A B A A A B)], [], '( ( A )3 B )3'],
  ['input-loop-absorbs', [qw(LS2 A B LE A B)], [], '( A B )3'],
  ['input-loops-merge', [qw(LS2 A B LE LS3 A B LE)], [], '( A B )5'],
  ['input-loop-kept', [qw(X LS4 A LE Y)], [], 'X ( A )4 Y'],
);
for my $row (@table) {
  my ($name, $tokens, $options, $want) = @$row;
  my $got = dvtloop($name, $tokens, @$options);
  check($got eq $want, "$name: $got") or print "#   expected $want\n";
  next if grep { /^L/ } @$tokens;
  my $max = @$options ? $options->[1] : 100;
  check(brute($tokens, $max) eq $want, "$name: the finder agrees");
}

# Generated traces: runs of fresh tokens, repeated, nested, or left alone.
srand(5);
my $fresh = 0;
for my $trace (1 .. 6) {
  my @tokens;
  for (1 .. 60) {
    my $r = rand();
    my @p = map { 't' . $fresh++ } 1 .. 1 + int(rand(4));
    if ($r < 0.3) { push @tokens, @p; }
    elsif ($r < 0.6) { push @tokens, (@p) x (2 + int(rand(4))); }
    elsif ($r < 0.8) { my $m = 1 + $fresh++ % 32; push @tokens, ("M$m", @p, "R$m") x (2 + int(rand(3))); }
    else { my $q = 't' . $fresh++; push @tokens, (($q) x (2 + int(rand(3))), @p) x (2 + int(rand(3))); }
  }
  my $max = $trace % 2 ? 100 : 3;
  my $got = dvtloop("generated$trace", \@tokens, '-l', $max);
  my $want = brute(\@tokens, $max);
  check($got eq $want, "generated$trace (" . scalar(@tokens) . " tokens, -l $max): dvtloop and the finder agree")
    or print "#   dvtloop: $got\n#   finder:  $want\n";
}

# Compact mode rewrites the trace without a change: the same objects read back.
{
  write_trace('compact.tdf', qw(A B A B M1 R1 M1 R1 LS2 C LE));
  system('dvtloop', $tcf, 'm.tsf', 'compact.tdf', '-C', '-o', 'compact.out.tdf');
  check($? == 0, 'compact mode ends with 0');
  my $in = `tdfdump m.tsf compact.tdf 2>&1`;
  my $out = `tdfdump m.tsf compact.out.tdf 2>&1`;
  check($in eq $out && $in =~ /synchronisation "A"/, 'compact mode is the identity');
}

print $failures ? "$failures check(s) failed\n" : "all checks passed\n";
exit($failures ? 1 : 0);
