#!/usr/bin/perl
# Scaling of the C++ virtual testers: dvspreproCPP writing the tester of a
# generated script of n scenarios (each a call with its check, a VAR check
# and a SEND of a message), g++ compiling that tester, and the runtime
# writing result records (a tester looping over its checks n times). Each
# size is timed against its double in alternating pairs (processor time of
# the commands); the median ratio of a doubling should stay at most 2.2.
# Usage: bench/dvspreproCPP-testers.pl BUILD-DIR [PAIRS] [LARGEST]
#   LARGEST: the largest number of scenarios (default 12800).
use strict;
use warnings;
use Cwd qw(abs_path);
use File::Temp qw(tempdir);

my $build = abs_path(shift // die "usage: dvspreproCPP-testers.pl BUILD-DIR [PAIRS] [LARGEST]\n");
my $pairs = shift // 3;
my $largest = shift // 12800;
$ENV{KOLVANEDIR} = "$build/stage";
my $tool = "$build/stage/bin/dvspreproCPP";
my $lib = "$build/stage/targets/linux-gcc/lib";
my $work = tempdir(CLEANUP => 1);
chdir $work or die;

sub children_cpu { my (undef, undef, $u, $s) = times; return $u + $s; }
sub cpu_of {
  my ($command) = @_;
  my $before = children_cpu();
  system("$command >/dev/null 2>&1") == 0 or die "failed: $command\n";
  return children_cpu() - $before;
}
sub median { my @v = sort { $a <=> $b } @_; return $v[int(@v / 2)]; }

# One pair after another, n then 2n, each pair's ratio kept.
sub doubling {
  my ($label, $make) = @_;
  my (@a, @b, @r);
  for my $k (0 .. $pairs) {
    my $ta = cpu_of($make->(0));
    my $tb = cpu_of($make->(1));
    next if $k == 0;    # the warm-up pair
    push @a, $ta; push @b, $tb; push @r, $ta > 0 ? $tb / $ta : 0;
  }
  printf "%-34s %9.3f %9.3f %7.2f\n", $label, median(@a), median(@b), median(@r);
}

open my $h, '>', 'plant.h' or die;
print $h "typedef struct { int id; int value; } Order;\ntypedef int Link;\n",
         "int step(int a);\nint post(Link link, const Order *order);\nextern int level;\n";
close $h;
open my $c, '>', 'plant.cpp' or die;
print $c "#include \"plant.h\"\nint level;\nint step(int a) { level += a; return a; }\n",
         "int post(Link, const Order*) { return 0; }\n";
close $c;

sub write_script {
  my ($n) = @_;
  open my $p, '>', "s$n.pts" or die;
  print $p "HEADER \"bench\", \"1\", \"x\"\n#Link link_id = 1;\nCOMMTYPE net IS Link\nCHANNEL net : wire\n",
           "MESSAGE Order : order_msg\nPROCSEND Order : order ON net : link\n  CALL post(link, &order)\n",
           "END PROCSEND\nINITIALIZATION\n  CLEAR_ID (wire)\n  ADD_ID (wire, link_id)\nEND INITIALIZATION\n";
  for my $s (1 .. $n) {
    print $p "SCENARIO S$s\n  CALL step($s) \@ $s\n  VAR level, VA=[0..100000000]\n",
             "  DEF_MESSAGE order_msg, VA={$s, 1}\n  SEND (order_msg, wire)\nEND SCENARIO\n";
  }
  close $p;
}

my @sizes;
for (my $n = 100; $n <= $largest; $n *= 2) { push @sizes, $n; }
write_script($_) for @sizes;
printf "%-34s %9s %9s %7s\n", 'doubling (processor seconds)', 'n', '2n', 'ratio';
for my $i (0 .. $#sizes - 1) {
  my ($n, $m) = @sizes[$i, $i + 1];
  doubling("dvspreproCPP, $n -> $m scenarios", sub { my $k = $_[0] ? $m : $n; "$tool s$k.pts plant.h t$k" });
}
system("gcc -c -I$lib $lib/dvscore.c -o dvscore.o") == 0 or die;
system("g++ -std=gnu++14 -c -I$lib $lib/dvsrun_cpp.cpp -o dvsrun.o") == 0 or die;
for my $i (0 .. $#sizes - 1) {
  my ($n, $m) = @sizes[$i, $i + 1];
  doubling("g++ -O0, $n -> $m scenarios", sub { my $k = $_[0] ? $m : $n; "g++ -std=gnu++14 -I$lib -I. -c t$k.cc -o t$k.o" });
}

# Records per second: one scenario looping over a check list and a call.
open my $r, '>', 'records.pts' or die;
print $r "HEADER \"bench\", \"1\", \"x\"\n#int turns;\nSCENARIO loop\n  WHILE (turns > 0)\n",
         "    CALL step(1) \@ 1\n    VAR level, VA=[0..2000000000]\n    VAR turns, VA=[1..2000000000]\n",
         "    VAR turns, INIT=turns - 1\n  END WHILE\nEND SCENARIO\n";
close $r;
system("$tool records.pts plant.h records >/dev/null 2>&1") == 0 or die "records.pts\n";
# The loop count comes from the environment: one tester for every size.
system("sed -i 's/^int turns;/#include <cstdlib>\\nint turns = std::atoi(std::getenv(\"TURNS\"));/' records.cc") == 0 or die;
system("g++ -std=gnu++14 -O2 -I$lib -I. records.cc plant.cpp dvsrun.o dvscore.o -o records") == 0 or die;
my $turns = 100000;
for my $i (0 .. 2) {
  my ($n, $m) = ($turns * 2 ** $i, $turns * 2 ** ($i + 1));
  doubling("runtime, $n -> $m turns", sub { my $k = $_[0] ? $m : $n; "TURNS=$k ./records -RIO=r$k.rio" });
}
my $before = children_cpu();
system("TURNS=$turns ./records -RIO=count.rio >/dev/null 2>&1");
my $spent = children_cpu() - $before;
my $records = 0;
open my $f, '<', 'count.rio' or die;
$records++ while <$f>;
close $f;
printf "runtime: %d records in %.3f s of processor, %.0f records a second\n", $records, $spent,
       $spent > 0 ? $records / $spent : 0;
