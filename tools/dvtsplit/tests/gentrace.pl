#!/usr/bin/perl
# Writes a static trace and a dynamic trace of about STEPS steps for the
# trace tools' checks: nested calls and returns among a file and objects
# created and deleted on the way (constructor and destructor calls), notes
# on messages and on instances, synchronisations. Every call returns.
# Deterministic for a given SEED.
#
#   gentrace.pl STEPS SEED OUT.tsf OUT.tdf
use strict;
use warnings;

my ($steps, $seed, $tsf, $tdf) = @ARGV;
die "usage: gentrace.pl STEPS SEED OUT.tsf OUT.tdf\n" unless defined $tdf;
srand($seed);

open my $s, '>', $tsf or die "$tsf: $!\n";
print $s qq(DB "Hexorin-Tracer"\nSO "/src/main.c" 1700000000 "txt"\n);
print $s qq(IN "File" 33 "main.c"\nIN "Class" 34 "Widget"\n);
print $s qq(MS $_ "routine$_"\n) for 1 .. 20;
print $s qq(MS 50 "Widget::Widget"\nMS 51 "Widget::~Widget"\nID 1001 2001\nED\n);
close $s or die "$tsf: $!\n";

open my $d, '>', $tdf or die "$tdf: $!\n";
print $d qq(TU "ns"\nSF 1 1001 2001\nNI 33 1\n);
my ($time, $cur, $next, $n) = (0, 1, 100, 0);
my @stack;                 # [model, caller]
my %alive;                 # objects created and not yet deleted
my $busy = sub { my $id = shift; return 1 if $id == $cur; return grep { $_->[1] == $id } @stack; };
for my $step (1 .. $steps) {
  $time += 1 + int(rand(50));
  print $d "TM $time\n";
  my $r = rand();
  my @objects = sort { $a <=> $b } keys %alive;
  if ($r < 0.36 && @stack < 20) {
    my $target = (@objects && rand() < 0.5) ? $objects[int(rand(@objects))] : 1;
    my $model = 1 + int(rand(20));
    print $d qq(NO "note $step"\n) if rand() < 0.1;
    print $d "ME $model $target\n";
    push @stack, [$model, $cur];
    $cur = $target;
  } elsif ($r < 0.72 && @stack) {
    my ($model, $caller) = @{pop @stack};
    print $d "MR $model\n";
    $cur = $caller;
  } elsif ($r < 0.82) {
    my $id = $next++;
    print $d "ME 50 $id\nNI 34 $id\nMR 50\n";
    $alive{$id} = 1;
  } elsif ($r < 0.9) {
    my @free = grep { !$busy->($_) } @objects;
    next unless @free;
    my $id = $free[int(rand(@free))];
    print $d "ME 51 $id\nMR 51\nDI $id 51\n";
    delete $alive{$id};
  } elsif ($r < 0.95) {
    print $d qq(SY "sync $step" 1\n);
  } else {
    print $d qq(NO "instance note $step"\nCI $cur\n);
  }
}
while (@stack) {
  my ($model) = @{pop @stack};
  $time += 3;
  print $d "TM $time\nMR $model\n";
}
close $d or die "$tdf: $!\n";
