#!/usr/bin/perl
# Times dravoccp on generated contract classes of growing size beside
# g++ -fsyntax-only on the same preprocessed file, in alternating pairs
# (bench/pair-time.pl), and prints for each size the median processor times
# and how much a doubling of the size costs each of them.
#
#   bench/dravoccp-scale.pl BUILD-DIR [RUNS]
use strict;
use warnings;
use File::Temp qw(tempdir);
use FindBin;

my ($build, $runs) = @ARGV;
die "usage: dravoccp-scale.pl BUILD-DIR [RUNS]\n" unless defined $build && -d $build;
$runs //= 5;
my $stage = "$build/stage";
$ENV{DVLTGT} = "$stage/targets/linux-gcc";
$ENV{KOLVANEDIR} = $stage;
$ENV{PATH} = "$stage/bin:$ENV{PATH}";
my $work = tempdir('dravoccp-scale-XXXXXX', TMPDIR => 1, CLEANUP => 1);
chdir $work or die;

sub spew { my ($f, $t) = @_; open my $h, '>', $f or die "$f: $!"; print $h $t; close $h or die; }

# Classes of 8 public methods each, every one with the contract of the script.
sub generate {
  my ($classes) = @_;
  my ($source, $otc) = ('', '');
  for my $k (1 .. $classes) {
    $source .= "class Big$k {\n public:\n  explicit Big$k(int v) : v_(v) {}\n";
    $source .= "  int m$_(int x) { v_ += x; return v_; }\n" for 1 .. 8;
    $source .= " private:\n  int v_;\n};\n";
    $otc .= "CLASS Big$k {\n  INVARIANT (v_ >= 0);\n  WRAP int m1(int x) REQUIRE (x >= 0) ENSURE (v_ >= x)\n"
      . "  STATE Zero { (v_ == 0) }\n  STATE Some { (v_ > 0) }\n  TRANSITION Zero TO Some;\n}\n";
  }
  spew("big$classes.cpp", $source);
  spew("big$classes.otc", $otc);
  system("g++ -E big$classes.cpp -o big$classes.i") == 0 or die "g++ -E failed\n";
  system("dvoprepro big$classes.otc -G C++ -O h$classes.cc -OTI big$classes.oti -TDF x.tdf -NODLINE 2>/dev/null") == 0
    or die "dvoprepro failed\n";
}

print "classes  dravoccp (s)  g++ -fsyntax-only (s)  dravoccp/g++  dravoccp doubling  g++ doubling\n";
my ($previous_a, $previous_b, %from, %to);
my @sizes = (250, 500, 1000, 2000, 4000);
for my $classes (@sizes) {
  generate($classes);
  my $a = "dravoccp big$classes.i out$classes.cpp dvl.hpp dvl.opp -OTIFILE=big$classes.oti";
  my $b = "g++ -fsyntax-only -x c++ big$classes.i";
  my $line = `perl $FindBin::Bin/pair-time.pl $runs '$a' '$b'`;
  die "timing failed\n" if $?;
  my ($ta, $tb, $ratio) = $line =~ /([\d.]+)\D+([\d.]+)\D+([\d.]+)/ or die "unexpected: $line";
  printf "%7d  %12.3f  %21.3f  %12.2f  %17s  %12s\n", $classes, $ta, $tb, $ratio,
    $previous_a ? sprintf('%.2fx', $ta / $previous_a) : '-', $previous_b ? sprintf('%.2fx', $tb / $previous_b) : '-';
  ($previous_a, $previous_b) = ($ta, $tb);
  # The smallest size is mostly start-up: the mean doubling is taken above it.
  %from = (a => $ta, b => $tb) if $classes == $sizes[1];
  %to = (a => $ta, b => $tb);
}
my $doublings = @sizes - 2;
printf "mean cost of a doubling from %d to %d classes: dravoccp %.2fx, g++ -fsyntax-only %.2fx\n", $sizes[1], $sizes[-1],
  ($to{a} / $from{a})**(1 / $doublings), ($to{b} / $from{b})**(1 / $doublings);
