#!/usr/bin/perl
# Scaling of the object-test compiler's parse and check: generates driver
# scripts of 1000 to 128000 test cases (doubling; 16 cases a test class,
# every class deriving from one base, each case with a native line, two
# CALLs, a CHECK, a CHECK PROPERTY and a CHECK STUB, a RUN list naming every
# suite) and times dvot_dump -q (parse and check, as dvoprepro runs them)
# and dvoprepro itself: the median of 5 runs each, and the ratio of each
# size's time to the previous one's.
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

sub median_time {
  my @command = @_;
  my @times;
  for (1 .. 5) {
    my $start = time;
    system(@command) == 0 or die "@command failed\n";
    push @times, time - $start;
  }
  @times = sort { $a <=> $b } @times;
  return $times[2];
}

printf "%8s %9s %12s %7s %12s %7s\n", 'cases', 'lines', 'parse+check', 'ratio', 'dvoprepro', 'ratio';
my ($previous_check, $previous_tool, $worst) = (0, 0, 0);
for (my $n = 1000; $n <= 128000; $n *= 2) {
  script($n, "b.otd");
  my $lines = do { open my $h, '<', 'b.otd' or die; my $c = 0; $c++ while <$h>; $c };
  my $check = median_time($dump, '-q', 'b.otd');
  my $whole = median_time("$tool b.otd -G C++ -O b.cc -OTI b.oti -TDF b.tdf 2>/dev/null");
  my $ratio = $previous_check ? $check / $previous_check : 0;
  $worst = $ratio if $n >= 8000 && $ratio > $worst;
  printf "%8d %9d %11.3fs %7s %11.3fs %7s\n", $n, $lines, $check,
         $previous_check ? sprintf('%.2f', $ratio) : '-', $whole,
         $previous_tool ? sprintf('%.2f', $whole / $previous_tool) : '-';
  ($previous_check, $previous_tool) = ($check, $whole);
}
printf "largest ratio of a doubling from 8000 cases on (parse+check): %.2f (bound 2.2)\n", $worst;
