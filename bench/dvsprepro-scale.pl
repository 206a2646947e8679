#!/usr/bin/perl
# Scaling of dvspreproCPP: compiles generated system-test scripts and
# interface headers of growing size (n functions and structures in the
# header; n/8 scenarios of 8 calls, checks and rendezvous in the script),
# timing each size against the next in alternating pairs; the median ratio
# of a doubling should stay at most 2.2. Then the analysis of the headers
# alone is timed beside g++ -fsyntax-only on the same headers.
# With --c, the same for dvspreproC: the testers are generated (test
# description, static trace and C source) and the headers compiled by gcc.
# Usage: bench/dvsprepro-scale.pl [--c] BUILD-DIR [PAIRS]
use strict;
use warnings;
use Cwd qw(abs_path);
use File::Temp qw(tempdir);
use Time::HiRes qw(time);

my $c = @ARGV && $ARGV[0] eq '--c' ? shift : '';
my $build = abs_path(shift // die "usage: dvsprepro-scale.pl [--c] BUILD-DIR [PAIRS]\n");
my $pairs = shift // 5;
$ENV{KOLVANEDIR} = "$build/stage";
my $tool = "$build/stage/bin/" . ($c ? 'dvspreproC' : 'dvspreproCPP');
# What a run writes: the scenario tree alone, or with --c the whole tester.
my $outputs = $c ? '-NOLOG' : '-SPVGEN';
my $syntax = $c ? 'gcc -fsyntax-only -x c' : 'g++ -fsyntax-only -x c++';
my $work = tempdir(CLEANUP => 1);
chdir $work or die;

sub write_inputs {
  my ($n) = @_;
  open my $h, '>', "iface$n.h" or die;
  print $h "struct S$_ { int a; char name[8]; double v[4]; };\nint f$_(int a, int b);\n" for 1 .. $n;
  print $h "extern struct S$_ s$_;\n" for 1 .. $n;
  close $h;
  open my $p, '>', "s$n.pts" or die;
  print $p "HEADER \"bench\", \"1\", \"x\"\n#int status;\nDECLARE_INSTANCE a, b\n";
  print $p "PROC step(int k)\n  CALL f1(k, 1) \@ 1\nEND PROC\n";
  for my $s (1 .. $n / 8) {
    print $p "SCENARIO S$s\n";
    for my $k (1 .. 8) {
      my $i = ($s - 1) * 8 + $k;
      print $p "  CALL f$i($k, 2) \@ 3 \@ status\n";
    }
    print $p "  VAR s$s, INIT={1, \"ab\", {1.0, 2.0, others => 0.0}}\n  CALL step($s)\n";
    print $p "  INSTANCE a:\n    RENDEZVOUS r$s\n  END INSTANCE\nEND SCENARIO\n";
  }
  close $p;
  open my $e, '>', "empty$n.pts" or die;
  print $e "HEADER \"bench\", \"1\", \"x\"\n#int v;\nSCENARIO A\n  CALL f1(1, 2)\nEND SCENARIO\n";
  close $e;
}

sub run_time {
  my ($command) = @_;
  my $t0 = time;
  system("$command >/dev/null 2>&1");
  return time - $t0;
}

sub median {
  my @v = sort { $a <=> $b } @_;
  return $v[int(@v / 2)];
}

my @sizes = (1000, 2000, 4000, 8000);
write_inputs($_) for @sizes;
printf "%-24s %10s %10s %8s\n", 'doubling', 'n (s)', '2n (s)', 'ratio';
my $worst = 0;
for my $i (0 .. $#sizes - 1) {
  my ($n, $m) = ($sizes[$i], $sizes[$i + 1]);
  my (@a, @b, @r);
  run_time("$tool s$n.pts iface$n.h out$n $outputs");
  for (1 .. $pairs) {
    my $x = run_time("$tool s$n.pts iface$n.h out$n $outputs");
    my $y = run_time("$tool s$m.pts iface$m.h out$m $outputs");
    push @a, $x; push @b, $y; push @r, $y / $x;
  }
  die "no tester written for $m\n" if $c && !-s "out$m.c";
  my $ratio = median(@r);
  $worst = $ratio if $ratio > $worst;
  printf "%-24s %10.3f %10.3f %8.2f\n", "$n -> $m", median(@a), median(@b), $ratio;
}
printf "worst doubling ratio %.2f (limit 2.2): %s\n", $worst, $worst <= 2.2 ? 'ok' : 'TOO SLOW';

printf "\n%-24s %10s %10s %8s\n", 'header analysis', 'dvs (s)', ($c ? 'gcc (s)' : 'g++ (s)'), 'ratio';
for my $n (@sizes) {
  my (@a, @b, @r);
  for (1 .. $pairs) {
    my $x = run_time("$tool empty$n.pts iface$n.h out");
    my $y = run_time("$syntax iface$n.h");
    push @a, $x; push @b, $y; push @r, $x / $y;
  }
  printf "%-24s %10.3f %10.3f %8.2f\n", "$n declarations", median(@a), median(@b), median(@r);
}
