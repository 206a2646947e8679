#!/usr/bin/perl
# Checks the condition vectors of compound decisions against C itself.
#
# A program of random decisions (&&, ||, ! and parentheses over up to eight
# basic conditions c(v, i), which note that condition i was evaluated and
# yield bit i of v) is generated and run over every v: what C's own
# short-circuit evaluation did, per decision, is the brute-force set of
# vectors (T, F, X for a condition not evaluated) with their outcomes. The
# same program instrumented with -COND=MODIFIED must
#   - describe each decision by a CC record whose true and false vectors are
#     exactly those sets,
#   - print the same output, and leave a trace without EI lines in which
#     every vector of every decision was reached;
# built with -COND=COMPOUND it must be the same file; built with
# -COND=FORCEEVALUATION it must give the same outcomes and reach all 2^n
# vectors of each decision (every condition evaluated).
#
#   cond_check.pl [--seed N] [--decisions N] WORK-DIR
#
# With --program, a program of tests/coverage or tests/conditions (inputs
# one argument list a line of PROGRAM.args) is built with function, block,
# loop and call probes and -COND=COMPOUND, then -COND=FORCEEVALUATION: every
# input must give the same output and status as the plain build, the trace
# no EI line, and every vector reached must agree with the basic conditions
# reached (a condition true in the vector reached its true branch). With
# --sqlite the SQLite amalgamation and tests/coverage/sqlite_run.c, under
# -COND=COMPOUND only (its decisions guard pointers, which a forced
# evaluation would follow); status 77 when the amalgamation is unavailable.
#
#   cond_check.pl --program PROGRAM.c WORK-DIR
#   cond_check.pl --sqlite WORK-DIR
use strict;
use warnings;
use Cwd qw(abs_path);
use File::Basename qw(basename dirname);
use File::Copy qw(copy);
use File::Path qw(make_path remove_tree);
use Getopt::Long;

my ($seed, $count, $program, $sqlite) = (20240611, 150, undef, 0);
my $usage = "usage: cond_check.pl [--seed N] [--decisions N] | --program PROGRAM.c | --sqlite  WORK-DIR\n";
GetOptions('seed=i' => \$seed, 'decisions=i' => \$count, 'program=s' => \$program, 'sqlite' => \$sqlite)
  or die $usage;
my ($work) = @ARGV;
die $usage unless defined $work;
$program = abs_path($program) if defined $program;
my $here = abs_path(dirname(__FILE__));
my $port = "$ENV{DV_SOURCE_DIR}/ports/linux-gcc";
my $runtime = "$port/lib";
remove_tree($work);
make_path($work);
chdir $work or die "$work: $!";
$ENV{DVLTGT} = $port;
srand($seed);
check_program() if defined $program || $sqlite;

# ---- random decisions ----

# An expression over the conditions $next .. $next + $n - 1, in order.
sub decision {
  my ($n, $first) = @_;
  my $text;
  if ($n == 1) {
    $text = "c(v, $first)";
  } else {
    my $left = 1 + int(rand($n - 1));
    my $op = rand() < 0.5 ? '&&' : '||';
    $text = decision($left, $first) . " $op " . decision($n - $left, $first + $left);
  }
  $text = "($text)" if $n > 1 && rand() < 0.6;
  $text = "!$text" if rand() < 0.2 && ($n == 1 || $text =~ /^\(/);
  return $text;
}

my @decisions;
for my $k (0 .. $count - 1) {
  my $n = 1 + int(rand(8));
  $n = 2 if $n == 1;
  push @decisions, [$n, decision($n, 0)];
}

open my $c, '>', 'dec.c' or die "dec.c: $!";
print $c <<'EOF';
#include <stdio.h>
#include <stdlib.h>
static unsigned evaluated;
static int c(unsigned v, int i)
{
  evaluated |= 1u << i;
  return (v >> i) & 1u;
}
EOF
for my $k (0 .. $#decisions) {
  print $c "static int d$k(unsigned v)\n{\n  if ($decisions[$k][1])\n    return 1;\n  return 0;\n}\n";
}
print $c "typedef int (*decision)(unsigned);\nstatic const decision decisions[] = {\n";
print $c "  d$_,\n" for 0 .. $#decisions;
print $c "};\nstatic const int widths[] = {", join(', ', map { $_->[0] } @decisions), "};\n";
print $c <<'EOF';
int main(int argc, char **argv)
{
  /* With an argument only the outcomes: the evaluation of forced decisions differs. */
  int outcomes_only = argc > 1;
  unsigned k, v;
  int i;
  for (k = 0; k < sizeof decisions / sizeof decisions[0]; k++) {
    for (v = 0; v < 1u << widths[k]; v++) {
      int result;
      evaluated = 0;
      result = decisions[k](v);
      printf("%u ", k);
      if (!outcomes_only)
        for (i = 0; i < widths[k]; i++)
          putchar(evaluated >> i & 1u ? (v >> i & 1u ? 'T' : 'F') : 'X');
      printf("=%c\n", result ? 'T' : 'F');
    }
  }
  return 0;
}
EOF
close $c;

my @failures;
sub fail { print "FAILED: $_[0]\n"; exit 1; }
sub run_or_fail {
  my ($what, $command) = @_;
  my $out = `$command 2>&1`;
  fail("$what failed ($command):\n$out") if $? != 0;
  return $out;
}
sub slurp {
  my ($file) = @_;
  open my $in, '<', $file or fail("$file: $!");
  local $/;
  return <$in>;
}

my $cc = 'gcc -std=gnu99 -w -O0';
run_or_fail('gcc -E', "$cc -E dec.c -o dec.i");
run_or_fail('plain build', "$cc dec.c -o plain");
my $plain = run_or_fail('plain run', './plain');
my $plain_outcomes = run_or_fail('plain run', './plain outcomes');

# The decision is the outermost && or ||: a "!" around it turns the outcome of
# the condition into the other outcome of the decision.
sub negated {
  my ($text) = @_;
  my $negated = 0;
  # Whether a text is one parenthesised group.
  my $group = sub {
    my ($t) = @_;
    return 0 unless $t =~ /^\(/;
    my $depth = 0;
    for my $i (0 .. length($t) - 1) {
      my $ch = substr($t, $i, 1);
      $depth++ if $ch eq '(';
      $depth-- if $ch eq ')';
      return $i == length($t) - 1 if $depth == 0;
    }
    return 0;
  };
  for (;;) {
    if ($text =~ /^!(.*)$/ && $group->($1)) {
      $negated ^= 1;
      $text = $1;
    } elsif ($group->($text)) {
      $text = substr($text, 1, -1);
    } else {
      last;
    }
  }
  return $negated;
}

# The brute-force sets: decision -> outcome -> vectors.
my %brute;
for my $line (split /\n/, $plain) {
  my ($k, $vector, $outcome) = $line =~ /^(\d+) ([TFX]+)=([TF])$/ or fail("bad line '$line'");
  $outcome = $outcome eq 'T' ? 'F' : 'T' if negated($decisions[$k][1]);
  $brute{$k}{$outcome}{$vector} = 1;
}

# ---- instrumented with the vectors listed ----

run_or_fail('dravocc1', "dravocc1 dec.i dec_mod.c dvct.def -COND=MODIFIED -FDCNAME=mod.fdc -NOCVI");
run_or_fail('dravocc1 compound', "dravocc1 dec.i dec_cmp.c dvct.def -COND=COMPOUND -FDCNAME=cmp.fdc -NOCVI");
push @failures, '-COND=COMPOUND and -COND=MODIFIED instrument differently' if slurp('dec_mod.c') ne slurp('dec_cmp.c');
run_or_fail('instrumented build', "$cc dec_mod.c $runtime/dvcov.c -o modified");
my $out = `DVC_TIO_NAME=mod.tio ./modified 2>&1`;
push @failures, 'the instrumented program prints another output' if $out ne $plain || $? != 0;

# Reads the CC records of a description and the TE hits of a trace.
sub compounds {
  my ($fdc) = @_;
  my @cc;
  for my $line (split /\n/, slurp($fdc)) {
    next unless $line =~ /^CC (\d+) (\d+) (.*)$/;
    my ($d, $n, $rest) = ($1, $2, $3);
    my @w = split ' ', $rest;
    my @numbers = splice @w, 0, $n;
    push @cc, {d => $d, n => $n, numbers => \@numbers, nv => $w[0], text => $w[1], nt => $w[2]};
  }
  return @cc;
}
sub trace_hits {
  my ($file) = @_;
  my (%te, $errors);
  my $rhex = sub { my $v = 0; my $i = 0; $v += hex($_) << (4 * $i++) for split //, $_[0]; $v };
  for my $line (split /\n/, slurp($file)) {
    my ($op, $w) = split ' ', $line;
    $te{$rhex->($w)} = 1 if $op eq 'TE';
    $errors .= "$line\n" if $op eq 'EI';
  }
  return (\%te, $errors);
}

my @cc = compounds('mod.fdc');
push @failures, scalar(@cc) . " compound records for " . scalar(@decisions) . " decisions" if @cc != @decisions;
my ($hits, $errors) = trace_hits('mod.tio');
push @failures, "the runtime met errors:\n$errors" if $errors;
for my $k (0 .. $#cc) {
  my $r = $cc[$k];
  my $n = $decisions[$k][0];
  my @vectors = $r->{text} =~ /(.{$n})/g;
  if ($r->{n} != $n || @vectors != $r->{nv} || length($r->{text}) != $n * $r->{nv}) {
    push @failures, "decision $k ($decisions[$k][1]): record CC $r->{d} $r->{n} ... $r->{nv} $r->{text} does not hold $n-wide vectors";
    next;
  }
  my %got = (T => {}, F => {});
  for my $i (0 .. $#vectors) {
    my $outcome = $i < $r->{nt} ? 'T' : 'F';
    push @failures, "decision $k: vector $vectors[$i] listed twice" if $got{$outcome}{$vectors[$i]}++;
    push @failures, "decision $k: vector $i ($vectors[$i]) never reached" unless $hits->{$r->{d} + $i};
  }
  for my $outcome ('T', 'F') {
    my $want = join ' ', sort keys %{$brute{$k}{$outcome} // {}};
    my $have = join ' ', sort keys %{$got{$outcome}};
    push @failures, "decision $k ($decisions[$k][1]): $outcome vectors $have, C evaluates $want" if $want ne $have;
  }
}

# ---- forced evaluation ----

run_or_fail('dravocc1 forced', "dravocc1 dec.i dec_forced.c dvct.def -COND=FORCEEVALUATION -FDCNAME=forced.fdc -NOCVI");
run_or_fail('forced build', "$cc dec_forced.c $runtime/dvcov.c -o forced");
$out = `DVC_TIO_NAME=forced.tio ./forced outcomes 2>&1`;
push @failures, 'the forced program gives other outcomes' if $out ne $plain_outcomes || $? != 0;
my @forced = compounds('forced.fdc');
($hits, $errors) = trace_hits('forced.tio');
push @failures, "the forced runtime met errors:\n$errors" if $errors;
for my $k (0 .. $#forced) {
  my $r = $forced[$k];
  push @failures, "forced decision $k: $r->{nv} cases for $r->{n} conditions" if $r->{nv} != 2**$r->{n};
  my @missed = grep { !$hits->{$r->{d} + $_} } 0 .. $r->{nv} - 1;
  push @failures, "forced decision $k: combinations @missed never reached" if @missed;
}

finish("ok: " . scalar(@decisions) . " decisions (seed $seed) agree with C's evaluation");

sub finish {
  my ($message) = @_;
  if (@failures) {
    print "FAILED\n", map { "  $_\n" } @failures[0 .. ($#failures < 20 ? $#failures : 19)];
    exit 1;
  }
  print "$message\n";
  exit 0;
}

# ---- a program under each -COND form ----

sub check_program {
  my ($name, @cflags, @libs, @inputs, $driver);
  if ($sqlite) {
    my $dir = `$ENV{DV_SOURCE_DIR}/build-aux/fetch-sqlite 2>/dev/null`;
    chomp $dir;
    if ($? != 0 || !-s "$dir/sqlite3.c") { print "SQLite amalgamation not available\n"; exit 77; }
    copy("$dir/sqlite3.c", 'sqlite3.c') or die "sqlite3.c: $!";
    ($name, @cflags, @libs) = ('sqlite3');
    @cflags = ("-I$dir");
    @libs = ('-lm', '-lpthread', '-ldl');
    $driver = "$here/coverage/sqlite_run.c";
    @inputs = map { [$_] } sort glob("$here/coverage/sql/*.sql");
  } else {
    $name = basename($program, '.c');
    copy($program, "$name.c") or die "$program: $!";
    open my $args, '<', ($program =~ s/\.c$/.args/r) or die "$program: no .args file\n";
    @inputs = map { chomp; [grep { $_ ne '@nogcov' } split ' '] } <$args>;
    $driver = '';
  }
  my $cc = 'gcc -std=gnu11 -w -O0';
  run_or_fail('gcc -E', "$cc @cflags -E $name.c -o $name.i");
  run_or_fail('plain build', "$cc @cflags $driver $name.c -o plain @libs");
  my @forms = (['compound', '-COND=COMPOUND', ''], ['forced', '-COND=FORCEEVALUATION', "-include $runtime/dvcov.h"]);
  @forms = ($forms[0]) if $sqlite;
  for my $form (@forms) {
    my ($label, $option, $include) = @$form;
    run_or_fail("dravocc1 $label",
                "dravocc1 $name.i ${name}_$label.c dvct.def -PROC=RET -BLOCK=LOGICAL -CALL $option -FDCNAME=$label.fdc");
    run_or_fail("$label build", "$cc @cflags $include ${name}_$label.c -c -o ${name}_$label.o");
    run_or_fail("$label link", "$cc @cflags $driver ${name}_$label.o $runtime/dvcov.c -o $label @libs");
    for my $input (@inputs) {
      my $args = join ' ', map { "'$_'" } @$input;
      my $want = `./plain $args 2>&1`;
      my $want_status = $?;
      my $got = `DVC_TIO_NAME=$label.tio ./$label $args 2>&1`;
      push @failures, "$label, input '@$input': status $? and\n$got, plain status $want_status and\n$want"
        if $got ne $want || $? != $want_status;
    }
    my ($hits, $errors) = trace_hits("$label.tio");
    push @failures, "$label: the runtime met errors:\n$errors" if $errors;
    my ($decisions, $vectors) = (0, 0);
    for my $r (compounds("$label.fdc")) {
      $decisions++;
      my @numbers = @{$r->{numbers}};
      my $forced = !defined $r->{nt};
      for my $i (0 .. $r->{nv} - 1) {
        next unless $hits->{$r->{d} + $i};
        $vectors++;
        my $vector = $forced ? join('', map { $i >> $_ & 1 ? 'T' : 'F' } 0 .. $r->{n} - 1)
                             : substr($r->{text}, $i * $r->{n}, $r->{n});
        for my $c (0 .. $r->{n} - 1) {
          my $value = substr($vector, $c, 1);
          next if $value eq 'X';
          my $branch = $numbers[$c] + ($value eq 'T' ? 0 : 1);
          push @failures, "$label: vector $vector of decision $r->{d} reached, condition $c never $value"
            unless $hits->{$branch};
        }
      }
    }
    push @failures, "$label: no vector reached" if $decisions && !$vectors;
    print "$label: $decisions decisions, $vectors vectors reached\n";
  }
  finish("ok: $name runs the same under every -COND form");
}
