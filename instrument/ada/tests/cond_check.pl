#!/usr/bin/perl
# Checks the condition coverage of dravoada end to end: a program of
# generated decisions (and, or, xor, not, and then, or else, parentheses,
# two to eight conditions, each decision in a procedure of its own) is
# instrumented with each -COND kind (and once with -INIT_UNSUPPORTED -NOPROC
# -NOBLOCK), built by gnat and driven through a few input combinations, then
# through all of them. The instrumented program must print what the plain
# one prints (under forced evaluation the outcomes only: every condition is
# evaluated there by design), and for each decision dravocov's report must
# give the totals and the lists of basic conditions, modified conditions and
# vectors not reached that a brute-force enumeration of the same inputs gives.
#
#   cond_check.pl WORK-DIR
use strict;
use warnings;
use File::Path qw(make_path remove_tree);

my ($work) = @ARGV;
die "usage: cond_check.pl WORK-DIR\n" unless defined $work;
my $runtime = "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/ada";
$ENV{DVLTGT} = "$ENV{DV_SOURCE_DIR}/ports/linux-gcc";
delete $ENV{DRAVOCOV_ADA};
delete $ENV{DRAVOCOV_ADALINK};
for my $tool ('gnatmake', 'gnatchop') {
  if (system("which $tool >/dev/null 2>&1") != 0) { print "$tool not available\n"; exit 77; }
}
remove_tree($work);
make_path($work);
my @failures;

sub fail { print "FAILED: $_[0]\n"; exit 1; }

sub run_or_fail {
  my ($what, $command) = @_;
  my $out = `$command 2>&1`;
  fail("$what failed ($command):\n$out") if $? != 0;
  return $out;
}

# ---- the decisions ----

# A tree over the conditions lo .. hi (condition k reads input bit k).
my $seed = 20261218;
sub rnd { $seed = ($seed * 1103515245 + 12345) % 2147483648; return $seed % $_[0]; }

my @binary = ('and', 'or', 'xor', 'and then', 'or else');

sub gen {
  my ($lo, $hi) = @_;
  my $node;
  if ($lo == $hi) {
    $node = {op => 'leaf', k => $lo};
    $node = {op => 'paren', e => $node} if rnd(6) == 0;
  } else {
    my $m = $lo + rnd($hi - $lo);
    $node = {op => $binary[rnd(scalar @binary)], l => gen($lo, $m), r => gen($m + 1, $hi)};
  }
  $node = {op => 'not', e => $node} if rnd(5) == 0;
  return $node;
}

sub is_binary { return $_[0]{op} ne 'leaf' && $_[0]{op} ne 'not' && $_[0]{op} ne 'paren'; }

sub text {
  my ($n) = @_;
  return "E ($n->{k})" if $n->{op} eq 'leaf';
  return '(' . text($n->{e}) . ')' if $n->{op} eq 'paren';
  if ($n->{op} eq 'not') {
    my $e = text($n->{e});
    return is_binary($n->{e}) ? "not ($e)" : "not $e";
  }
  # A chain of one operator needs no parentheses on its left.
  my $l = text($n->{l});
  $l = "($l)" if is_binary($n->{l}) && $n->{l}{op} ne $n->{op};
  my $r = text($n->{r});
  $r = "($r)" if is_binary($n->{r});
  return "$l $n->{op} $r";
}

sub short_circuit {
  my ($n) = @_;
  return 0 if $n->{op} eq 'leaf';
  return 1 if $n->{op} eq 'and then' || $n->{op} eq 'or else';
  return short_circuit($n->{e}) if exists $n->{e};
  return short_circuit($n->{l}) || short_circuit($n->{r});
}

# The value of a tree for input bits; $seen->[k] gets T or F for each condition evaluated.
sub evaluate {
  my ($n, $bits, $seen, $forced) = @_;
  my $op = $n->{op};
  if ($op eq 'leaf') {
    my $v = ($bits >> ($n->{k} - 1)) & 1;
    $seen->[$n->{k}] = $v ? 'T' : 'F';
    return $v;
  }
  return evaluate($n->{e}, $bits, $seen, $forced) if $op eq 'paren';
  return evaluate($n->{e}, $bits, $seen, $forced) ? 0 : 1 if $op eq 'not';
  my $l = evaluate($n->{l}, $bits, $seen, $forced);
  return 0 if $op eq 'and then' && !$l && !$forced;
  return 1 if $op eq 'or else' && $l && !$forced;
  my $r = evaluate($n->{r}, $bits, $seen, $forced);
  return $l && $r ? 1 : 0 if $op eq 'and' || $op eq 'and then';
  return $l || $r ? 1 : 0 if $op eq 'or' || $op eq 'or else';
  return $l != $r ? 1 : 0;
}

my @decisions;
for my $d (1 .. 12) {
  my $n = 2 + rnd(7);
  $n = 8 if $d == 1;
  push @decisions, {n => $n, tree => gen(1, $n)};
}
# Every operator appears at least once at the top of a decision.
$decisions[$_ + 1]{tree} = {op => $binary[$_], l => gen(1, 1), r => gen(2, 2 + $_)}, $decisions[$_ + 1]{n} = 2 + $_
  for 0 .. 4;

# ---- the program ----

my @lines = (
  'with Ada.Text_IO; use Ada.Text_IO;',
  'with Ada.Command_Line; use Ada.Command_Line;',
  'procedure Conds is',
  '   type Bits is array (1 .. 8) of Boolean;',
  '   V : Bits := (others => False);',
  '   Log : String (1 .. 64);',
  '   Last : Natural := 0;',
  '   function E (K : Positive) return Boolean is',
  '   begin',
  '      Last := Last + 1;',
  '      Log (Last) := Character\'Val (48 + K);',
  '      return V (K);',
  '   end E;',
  '   procedure Show (Name : String; R : Boolean) is',
  '   begin',
  '      Put_Line (Name & " " & Boolean\'Image (R) & " " & Log (1 .. Last));',
  '      Last := 0;',
  '   end Show;',
);
for my $i (0 .. $#decisions) {
  my $name = 'D' . ($i + 1);
  push @lines, "   procedure $name is", '   begin';
  push @lines, '      if ' . text($decisions[$i]{tree}) . ' then';
  $decisions[$i]{line} = scalar @lines;
  $decisions[$i]{name} = $name;
  push @lines, "         Show (\"$name\", True);", '      else', "         Show (\"$name\", False);", '      end if;',
    "   end $name;";
}
push @lines, 'begin', '   for I in 1 .. Argument_Count loop', '      declare',
  '         N : Natural := Natural\'Value (Argument (I));', '      begin', '         for K in Bits\'Range loop',
  '            V (K) := N mod 2 = 1;', '            N := N / 2;', '         end loop;', '      end;';
push @lines, '      ' . join(' ', map { "$_->{name};" } @decisions);
push @lines, '   end loop;', 'end Conds;';
make_path("$work/plain");
open my $src, '>', "$work/conds.adb" or die "$work/conds.adb: $!";
print $src map { "$_\n" } @lines;
close $src;
system("cp $work/conds.adb $work/plain/") == 0 or die;
run_or_fail('gnat build', "cd $work/plain && gnatmake -q -gnat95 conds.adb");

my @partial = map { rnd(256) } 1 .. 10;
my @runs = (['partial', @partial], ['all', 0 .. 255]);
my %plain;
for my $run (@runs) {
  my ($label, @inputs) = @$run;
  $plain{$label} = run_or_fail("plain run $label", "cd $work/plain && ./conds @inputs");
}

# ---- what the inputs reach ----

# Per decision: the lines of the report listing what was not reached, and the totals.
sub expectation {
  my ($d, $inputs, $forced, $compound) = @_;
  my ($tree, $n, $line) = @$d{qw(tree n line)};
  my $evaluable = $forced || !short_circuit($tree);
  my (%value_seen, %vector_seen, @vectors, %outcome);
  for my $bits (0 .. 2 ** $n - 1) {
    my @seen;
    my $out = evaluate($tree, $bits, \@seen, $forced);
    my $vector = join '', map { $seen[$_] // 'X' } 1 .. $n;
    push @vectors, $vector unless exists $outcome{$vector};
    $outcome{$vector} = $out ? 'T' : 'F';
  }
  for my $bits (@$inputs) {
    my @seen;
    evaluate($tree, $bits & (2 ** $n - 1), \@seen, $forced);
    my $vector = join '', map { $seen[$_] // 'X' } 1 .. $n;
    $vector_seen{$vector} = 1;
    $value_seen{"$_ $seen[$_]"} = 1 for grep { defined $seen[$_] } 1 .. $n;
  }
  my %e = (basic_total => 2 * $n);
  for my $k (1 .. $n) {
    for my $v ('T', 'F') {
      if ($value_seen{"$k $v"}) { $e{basic_hit}++; next; }
      push @{$e{basic}}, "\"E ($k)\" " . ($v eq 'T' ? 'True' : 'False') . ", line $line";
    }
  }
  $e{basic_hit} //= 0;
  return \%e unless $compound;
  # The vectors in the order of the description: every combination in bit order when all
  # conditions are evaluated, else the true vectors, then the false ones.
  my @order = $evaluable
    ? map { my $b = $_; join '', map { ($b >> ($_ - 1)) & 1 ? 'T' : 'F' } 1 .. $n } 0 .. 2 ** $n - 1
    : ((grep { $outcome{$_} eq 'T' } @vectors), (grep { $outcome{$_} eq 'F' } @vectors));
  $e{multiple_total} = scalar @order;
  $e{multiple_hit} = grep { $vector_seen{$_} } @order;
  $e{multiple} = [map { "$_=$outcome{$_}, line $line" } grep { !$vector_seen{$_} } @order];
  $e{modified_total} = $n;
  $e{modified_hit} = 0;
  for my $c (0 .. $n - 1) {
    my $covered = 0;
    for my $a (grep { $outcome{$_} eq 'T' } @order) {
      for my $b (grep { $outcome{$_} eq 'F' } @order) {
        my ($x, $y) = (substr($a, $c, 1), substr($b, $c, 1));
        next if $x eq $y || $x eq 'X' || $y eq 'X';
        next if grep { my ($p, $q) = (substr($a, $_, 1), substr($b, $_, 1)); $p ne $q && $p ne 'X' && $q ne 'X' }
                grep { $_ != $c } 0 .. $n - 1;
        $covered = 1 if $vector_seen{$a} && $vector_seen{$b};
      }
    }
    if ($covered) { $e{modified_hit}++; }
    else { push @{$e{modified}}, "\"E (" . ($c + 1) . ")\" #" . ($c + 1) . ", line $line"; }
  }
  return \%e;
}

# The report's sections per unit: totals and the entries listed under each.
sub read_report {
  my ($file) = @_;
  open my $in, '<', $file or return {};
  my (%units, $unit, $section);
  my %names = ('Basic conditions' => 'basic', 'modified conditions' => 'modified', 'Modified conditions' => 'modified',
               'multiple conditions' => 'multiple', 'Multiple conditions' => 'multiple');
  while (my $line = <$in>) {
    chomp $line;
    if ($line =~ /^\t(?:\w+\.)?(\w+) :$/) { $unit = $1; next; }
    next unless defined $unit;
    if ($line =~ /^\t\t\t(?:Forced )?(\w+ conditions) \.+ .*\((\d+)\/(\d+)\)/) {
      $section = $names{$1};
      $units{$unit}{"${section}_hit"} = $2;
      $units{$unit}{"${section}_total"} = $3;
      $units{$unit}{$section} //= [];
    } elsif ($line =~ /^\t\t\t\t(.*)$/ && defined $section) {
      my $entry = $1;
      $entry =~ s/^(".*" #\d+) .*(, line \d+)$/$1$2/ if $section eq 'modified';
      push @{$units{$unit}{$section}}, $entry;
    } elsif ($line =~ /^-+$/) {
      undef $unit;
    }
  }
  return \%units;
}

sub strip_logs { return join '', map { s/^(D\d+ \w+) .*$/$1/r } split /^/, $_[0]; }

my %checked = (decisions => 0);
for my $config (['COND'], ['COND=COMPOUND'], ['COND=MODIFIED'], ['COND=FORCEEVALUATION'],
                ['init', '-COND=MODIFIED', '-INIT_UNSUPPORTED', '-NOPROC', '-NOBLOCK']) {
  my ($label, @flags) = @$config;
  @flags = ("-$label") unless @flags;
  my $forced = $label eq 'COND=FORCEEVALUATION';
  my $compound = $label ne 'COND';
  my $dir = "$work/$label";
  make_path("$dir/chop");
  my $out = `cd $dir && dravoada $work/conds.adb chop/conds.adb @flags -FDCNAME=conds.fdc 2>&1`;
  fail("dravoada @flags status " . ($? >> 8) . ":\n$out") if $? != 0;
  push @failures, "dravoada @flags printed:\n$out" if $out =~ /ERROR|WARNING/;
  run_or_fail('gnatchop', "gnatchop -q -w $dir/chop/conds.adb $dir");
  run_or_fail("gnat build of $label", "cd $dir && gnatmake -q -gnat95 -I$runtime conds.adb");
  for my $run (@runs) {
    my ($name, @inputs) = @$run;
    unlink "$dir/$name.tio";
    my $got = `cd $dir && DVC_TIO_NAME=$dir/$name.tio ./conds @inputs 2>&1`;
    my $want = $plain{$name};
    ($got, $want) = (strip_logs($got), strip_logs($want)) if $forced;
    push @failures, "$label $name: the instrumented program prints\n$got\nthe plain one\n$want" if $got ne $want;
    my $report = `dravocov $dir/conds.fdc,$dir/$name.tio -OUTPUT=$dir/$name.txt 2>&1`;
    push @failures, "dravocov on $label $name gives status " . ($? >> 8) . ":\n$report" if $? != 0 || $report =~ /ERROR|WARNING/;
    my $units = read_report("$dir/$name.txt");
    for my $d (@decisions) {
      my $want = expectation($d, \@inputs, $forced, $compound);
      my $have = $units->{$d->{name}} // {};
      $checked{decisions}++;
      for my $key (sort keys %$want) {
        my ($w, $h) = ($want->{$key}, $have->{$key});
        my ($ws, $hs) = ref $w ? (join("\n", sort @$w), join("\n", sort @{$h // []})) : ($w, $h // 'nothing');
        push @failures, "$label $name $d->{name} (" . text($d->{tree}) . "): $key is\n$hs\nexpected\n$ws" if $ws ne $hs;
      }
      push @failures, "$label $name $d->{name}: modified or multiple conditions reported" if !$compound && exists $have->{multiple};
    }
  }
}

if (@failures) {
  print "FAILED: conditions\n", map { "  $_\n" } @failures;
  exit 1;
}
print "ok: $checked{decisions} decision reports agree with the enumeration of their inputs\n";
exit 0;
