#!/usr/bin/perl
# Writes a static trace and a dynamic trace of about LINES lines, shaped as
# the linux-gcc runtime writes them: blocks of the Hexorin-Tracer
# configuration (one file instance and 40 routines each), then time stamps,
# calls and returns that nest up to 30 deep across the files, block
# selections, and now and then a note. Every call returns. Deterministic
# for a given SEED.
#
#   tdfgen.pl LINES OUT.tsf OUT.tdf [BLOCKS] [SEED]     (BLOCKS 12, SEED 1)
use strict;
use warnings;

my ($lines, $tsf, $tdf, $blocks, $seed) = @ARGV;
die "usage: tdfgen.pl LINES OUT.tsf OUT.tdf [BLOCKS] [SEED]\n" unless defined $tdf;
$blocks //= 12;
srand($seed // 1);
my $routines = 40;

open my $s, '>', $tsf or die "$tsf: $!\n";
for my $b (1 .. $blocks) {
  print $s qq(DB "Hexorin-Tracer"\nUS DVT 8 3.0e\nSO "/src/unit$b.c" 1700000000 "txt"\nLK 1\n);
  print $s qq(IN "File" 33 "unit$b.c"\n);
  for my $r (1 .. $routines) {
    my $id = ($r & 31) | (($r & ~31) * 2);
    print $s "LK ", 10 * $r, "\nMS $id \"unit${b}_routine$r\"\n";
  }
  print $s "ID ", 1000 + $b, " ", 2000 + $b, "\nED\n";
}
close $s or die "$tsf: $!\n";

open my $d, '>', $tdf or die "$tdf: $!\n";
my $n = 0;
my $put = sub { print $d @_; $n += () = join('', @_) =~ /\n/g; };
$put->(qq(TU "ns"\n));
for my $b (1 .. $blocks) { $put->("SF $b ", 1000 + $b, " ", 2000 + $b, "\nNI 33 $b\n") }
$put->(qq(TI 1 1 0 "main"\n));
my ($time, $current, $instance) = (0, 0, 0);
my @stack;  # [block, routine, caller instance]
my $select = sub {
  my ($b) = @_;
  return if $current == $b;
  $put->("CS $b\n");
  $current = $b;
};
while ($n < $lines || @stack) {
  $time += 1 + int(rand(900));
  $put->($time > 0xFFFFFFFF ? sprintf("TM %d %d\n", $time >> 32, $time & 0xFFFFFFFF) : "TM $time\n");
  my $call = $n < $lines && (@stack == 0 || (@stack < 30 && rand() < 0.5));
  if ($call) {
    my $b = @stack && rand() < 0.7 ? $stack[-1][0] : 1 + int(rand($blocks));
    my $r = 1 + int(rand($routines));
    my $id = ($r & 31) | (($r & ~31) * 2);
    my $from = @stack ? $stack[-1][0] : 0;
    $select->($b);
    if ($instance != $from) { $put->("CI $from\n"); }
    $put->(qq(NO "step $n"\n)) if rand() < 0.02;
    $put->("ME $id $b\n");
    $instance = $b;
    push @stack, [$b, $id, $from];
  } else {
    my ($b, $id, $from) = @{pop @stack};
    $select->($b);
    $put->("MR $id\n");
    $instance = $from;
  }
}
close $d or die "$tdf: $!\n";
