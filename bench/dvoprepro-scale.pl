#!/usr/bin/perl
# Scaling of the object-test compiler's parse and check: generates driver
# scripts of 1000 to 128000 test cases (doubling; 16 cases a test class,
# every class deriving from one base, each case with a native line, two
# CALLs, a CHECK, a CHECK PROPERTY and a CHECK STUB, a RUN list naming every
# suite) and times dvot_dump -q (parse and check, as dvoprepro runs them)
# and dvoprepro itself. Each size is timed against the previous one in
# alternating pairs (7 pairs, wall time), and the median of the pairs'
# ratios is the cost of that doubling.
# Usage: bench/dvoprepro-scale.pl BUILD-DIR
use strict;
use warnings;
use File::Temp qw(tempdir);
use Time::HiRes qw(time);
use Cwd qw(abs_path);

my $build = abs_path(shift // die "usage: dvoprepro-scale.pl BUILD-DIR\n");
$ENV{KOLVANEDIR} = "$build/stage";
my $dump = "$build/devbin/dvot_dump";
my $tool = "$build/stage/bin/dvoprepro";
-x $dump && -x $tool or die "build dvot_dump and dvoprepro in $build first\n";
my $work = tempdir(CLEANUP => 1);
chdir $work or die;

sub script {
  my ($n, $file) = @_;
  open my $out, '>', $file or die;
  print $out "STUB Log : void log(int level, const char* text = \"{;}\") REQUIRE (level >= 0) { ... }\n";
  print $out "TEST CLASS Base (limit) {\n  PROC Shared (x) { CHECK (x <= limit); }\n",
             "  PROPERTY Bounded (v) { (v >= 0) (v < limit) }\n}\n";
  my $classes = int(($n + 15) / 16);
  my $made = 0;
  for my $c (1 .. $classes) {
    print $out "TEST CLASS K$c : Base (100) {\n  PROC Local$c (a, b) REQUIRE (a < b) { PRINT (a, b); }\n",
               "  TEST SUITE S$c {\n";
    for my $t (1 .. 16) {
      last if $made++ >= $n;
      print $out "    TEST CASE T$t {\n      c++# int value = $t;\n      CALL Shared (value);\n",
                 "      CALL Local$c (1, 2);\n      CHECK \"case $t\" (value == $t);\n",
                 "      CHECK PROPERTY Bounded (value);\n      CHECK STUB Log;\n    }\n";
    }
    print $out "  }\n}\n";
  }
  print $out "RUN {\n", map({ "  K$_.S$_;\n" } 1 .. $classes), "}\n";
  close $out;
}

# Wall time of one run of a command (a list, or one shell string).
sub run_time {
  my @command = @_;
  my $start = time;
  system(@command) == 0 or die "@command failed\n";
  return time - $start;
}

sub median { my @v = sort { $a <=> $b } @_; return $v[$#v / 2]; }

# The median time of `new` and of `old` and the median ratio new/old, timed
# in alternating pairs.
sub paired {
  my ($new, $old) = @_;
  my (@a, @b, @ratio);
  for (1 .. 7) {
    my $ta = run_time(@$new);
    my $tb = run_time(@$old);
    push @a, $ta;
    push @b, $tb;
    push @ratio, $tb > 0 ? $ta / $tb : 0;
  }
  return (median(@a), median(@b), median(@ratio));
}

sub check_command { my ($file) = @_; return [$dump, '-q', $file]; }
sub tool_command { my ($file) = @_; return ["$tool $file -G C++ -O b.cc -OTI b.oti -TDF b.tdf 2>/dev/null"]; }

printf "%8s %9s %12s %7s %12s %7s\n", 'cases', 'lines', 'parse+check', 'ratio', 'dvoprepro', 'ratio';
my $worst = 0;
my $previous;
for (my $n = 1000; $n <= 128000; $n *= 2) {
  script($n, "b$n.otd");
  my $lines = do { open my $h, '<', "b$n.otd" or die; my $c = 0; $c++ while <$h>; $c };
  if (!defined $previous) {
    printf "%8d %9d %11.3fs %7s %11.3fs %7s\n", $n, $lines,
           median(map { run_time(@{check_command("b$n.otd")}) } 1 .. 5), '-',
           median(map { run_time(@{tool_command("b$n.otd")}) } 1 .. 5), '-';
  } else {
    my ($check, undef, $check_ratio) = paired(check_command("b$n.otd"), check_command("b$previous.otd"));
    my ($whole, undef, $tool_ratio) = paired(tool_command("b$n.otd"), tool_command("b$previous.otd"));
    $worst = $check_ratio if $check_ratio > $worst;
    printf "%8d %9d %11.3fs %7.2f %11.3fs %7.2f\n", $n, $lines, $check, $check_ratio, $whole, $tool_ratio;
    unlink "b$previous.otd";
  }
  $previous = $n;
}
printf "largest cost of a doubling (parse+check, median of paired ratios): %.2f (bound 2.2)\n", $worst;
