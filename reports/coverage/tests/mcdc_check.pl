#!/usr/bin/perl
# Modified conditions end to end: a program of random decisions (and, or,
# not over numbered conditions) is instrumented by dravocc1 with
# -COND=MODIFIED, built with the port's runtime and run on random inputs;
# dravocov's modified conditions must equal a brute-force truth table of the
# same decisions: for each basic condition the couples of vectors that show
# its effect (a true and a false vector that differ in it alone, conditions
# C leaves unevaluated matching anything), and whether the runs reached both
# vectors of one of them.
#
#   mcdc_check.pl WORK-DIR [SEED]
use strict;
use warnings;
use File::Path qw(make_path remove_tree);

my ($work, $seed) = @ARGV;
die "usage: mcdc_check.pl WORK-DIR [SEED]\n" unless defined $work;
srand($seed // 2718);
remove_tree($work);
make_path($work);
chdir $work or die "$work: $!";
my $port = "$ENV{DV_SOURCE_DIR}/ports/linux-gcc";
$ENV{DVLTGT} = $port;

# ---- random decisions ----

# A tree over conditions $next .. $last: [op, left, right] or ['c', index].
sub tree {
  my ($next, $last) = @_;
  my $node;
  if ($next == $last) {
    $node = ['c', $next];
  } else {
    my $split = $next + int(rand($last - $next));
    $node = [rand() < 0.5 ? '&&' : '||', tree($next, $split), tree($split + 1, $last)];
  }
  return rand() < 0.2 ? ['!', $node] : $node;
}

sub c_text {
  my ($n) = @_;
  return "x[$n->[1]] > 0" if $n->[0] eq 'c';
  return "!(" . c_text($n->[1]) . ")" if $n->[0] eq '!';
  return "(" . c_text($n->[1]) . " $n->[0] " . c_text($n->[2]) . ")";
}

# Evaluates as C does: the outcome, and the vector of the conditions read.
sub evaluate {
  my ($n, $mask, $vector) = @_;
  if ($n->[0] eq 'c') {
    my $v = ($mask >> $n->[1]) & 1;
    substr($$vector, $n->[1], 1) = $v ? 'T' : 'F';
    return $v;
  }
  return !evaluate($n->[1], $mask, $vector) ? 1 : 0 if $n->[0] eq '!';
  my $left = evaluate($n->[1], $mask, $vector);
  return $left if ($n->[0] eq '&&' && !$left) || ($n->[0] eq '||' && $left);
  return evaluate($n->[2], $mask, $vector);
}

my @decisions;
for my $d (0 .. 13) {
  my $conds = 1 + $d % 6;
  push @decisions, {conds => $conds, tree => tree(0, $conds - 1)};
}
my @runs = map { [map { int(rand(64)) } 1 .. 1 + int(rand(4))] } 1 .. 6;

# ---- the program: decision d on line 4 + 2d ----

open my $c, '>', 'decisions.c' or die;
print $c "#include <stdlib.h>\nstatic int x[6];\nstatic int hits;\n";
for my $d (0 .. $#decisions) {
  print $c "static void d$d(void) {\n  if (" . c_text($decisions[$d]{tree}) . ") hits++;\n}\n";
}
print $c "int main(int argc, char **argv) {\n  int i, k;\n  for (i = 1; i < argc; i++) {\n";
print $c "    for (k = 0; k < 6; k++) x[k] = (atoi(argv[i]) >> k) & 1;\n";
print $c "    d$_();\n" for 0 .. $#decisions;
print $c "  }\n  return 0;\n}\n";
close $c;

sub run_or_die {
  my ($command) = @_;
  my $out = `$command 2>&1`;
  die "FAILED: $command\n$out" if $? != 0;
  return $out;
}
my $cc = 'gcc -std=gnu11 -w -O0';
run_or_die("$cc -E decisions.c -o decisions.i");
run_or_die("dravocc1 decisions.i decisions_cov.c dvct.def -COND=MODIFIED");
run_or_die("$cc -include $port/lib/dvcov.h decisions_cov.c $port/lib/dvcov.c -o cov");
run_or_die("DVC_TIO_NAME=runs.tio ./cov @$_") for @runs;

# ---- dravocov's modified conditions, reached (-BRANCH=COV) and not ----

my %reported;  # "line condition" => {reached, couples}
for my $reached (1, 0) {
  my $branch = $reached ? '-BRANCH=COV' : '';
  my $part;
  for (split /\n/, run_or_die("dravocov decisions.fdc runs.tio $branch")) {
    if (/^\t(\S+) :$/) { $part = $1; next; }
    next unless /^\t\t\t\t"(x\[(\d)\] > 0)" #\d+ (.*), line (\d+)$/;
    my ($cond, $line, $couples) = ($2, $4, $3);
    my %set = map { $_ => 1 } $couples =~ /\(([^)]*)\)/g;
    $reported{"$line $cond"} = {reached => $reached, couples => join(' ', sort keys %set)};
  }
}

# ---- the truth table ----

my @failures;
my ($checked, $reached_count) = (0, 0);
for my $d (0 .. $#decisions) {
  my ($n, $tree) = ($decisions[$d]{conds}, $decisions[$d]{tree});
  # The compound condition is the outermost and / or: a not above it is the if's.
  $tree = $tree->[1] while $tree->[0] eq '!';
  my (%true, %false, %hit);
  for my $mask (0 .. 2**$n - 1) {
    my $vector = 'X' x $n;
    my $outcome = evaluate($tree, $mask, \$vector);
    ($outcome ? \%true : \%false)->{$vector} = 1;
  }
  for my $run (@runs) {
    for my $mask (@$run) {
      my $vector = 'X' x $n;
      evaluate($tree, $mask & (2**$n - 1), \$vector);
      $hit{$vector} = 1;
    }
  }
  # A decision of one condition is no compound condition.
  next if $n < 2;
  for my $cond (0 .. $n - 1) {
    my (@couples, $reached);
    for my $t (sort keys %true) {
      for my $f (sort keys %false) {
        my $ok = 1;
        for my $i (0 .. $n - 1) {
          my ($a, $b) = (substr($t, $i, 1), substr($f, $i, 1));
          $ok = 0 if $i == $cond ? ($a eq 'X' || $b eq 'X' || $a eq $b) : ($a ne 'X' && $b ne 'X' && $a ne $b);
        }
        next unless $ok;
        push @couples, "$t=T/$f=F";
        $reached = 1 if $hit{$t} && $hit{$f};
      }
    }
    my $line = 5 + 3 * $d;
    my $got = $reported{"$line $cond"};
    $checked++;
    $reached_count++ if $reached;
    if (!$got) {
      push @failures, "decision $d (" . c_text($tree) . "), condition $cond: not reported";
      next;
    }
    my $want = join ' ', sort @couples;
    push @failures, "decision $d (" . c_text($tree) . "), condition $cond: couples '$got->{couples}', truth table '$want'"
      if $got->{couples} ne $want;
    push @failures, "decision $d (" . c_text($tree) . "), condition $cond: reached $got->{reached}, truth table "
                    . ($reached ? 1 : 0)
      if $got->{reached} != ($reached ? 1 : 0);
  }
}

if (@failures) {
  print "FAILED\n", map { "  $_\n" } @failures;
  exit 1;
}
print "ok: $checked modified conditions ($reached_count reached) of ", scalar(@decisions),
      " random decisions agree with their truth tables\n";
exit 0;
