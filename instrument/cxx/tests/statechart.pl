#!/usr/bin/perl
# Generated state charts against an independent simulation: classes whose
# states hold for sets of values of one member, with random transitions, are
# driven by random call sequences through dvoprepro, the compiler driver with
# dravoccp, g++ and the port's runtime; the states, transitions and illegal
# or multiple exits the .tdf records for each class must equal those that
# the chart's evaluation rule gives when simulated here.
# Prints one line per chart.
use strict;
use warnings;

my $port = "$ENV{DV_STAGE}/targets/linux-gcc";
$ENV{DVLTGT} = $port;
my $CHARTS = 8;
my $CALLS = 40;

sub spew { my ($f, $t) = @_; open my $h, '>', $f or die "$f: $!"; print $h $t; close $h or die "$f: $!"; }
sub run {
  my $out = qx{@_ 2>&1};
  die "failed ($?): @_\n$out" if $?;
  return $out;
}

# A small generator of its own, so the charts do not depend on Perl's rand.
my $seed = 20240601;
sub draw { my ($n) = @_; $seed = ($seed * 1103515245 + 12345) % 2147483648; return int($seed / 65536) % $n; }

my (@charts, $otc, $header, $driver);
$otc = "// Generated charts: state k of Probe<n> holds when bit v_ of its mask is set.\n";

$header = "#pragma once\n";
for my $n (1 .. $CHARTS) {
  my $states = 2 + draw(4);
  # Each value holds one state mostly, no state or two states sometimes.
  my @masks = (0) x $states;
  for my $v (0 .. 7) {
    my $r = draw(8);
    next if $r == 0;
    $masks[draw($states)] |= 1 << $v;
    $masks[draw($states)] |= 1 << $v if $r == 7;
  }
  my (@transitions, %seen);
  for (1 .. draw($states * ($states - 1)) + 1) {
    my ($from, $to) = (draw($states), draw($states));
    next if $from == $to || $seen{"$from $to"}++;
    push @transitions, [$from, $to];
  }
  my @calls = map { draw(8) } 0 .. $CALLS;
  push @charts, { n => $n, masks => \@masks, transitions => \@transitions, calls => \@calls };
  $header .= "class Probe$n {\n public:\n  explicit Probe$n(int v) : v_(v) {}\n  void set(int v) { v_ = v; }\n"
    . " private:\n  int v_;\n};\n";
  $otc .= "CLASS Probe$n {\n";
  $otc .= sprintf("  STATE S%d { (((0x%x >> v_) & 1) != 0) }\n", $_, $masks[$_]) for 0 .. $#masks;
  $otc .= "  TRANSITION S$_->[0] TO S$_->[1];\n" for @transitions;
  $otc .= "}\n";
}
$driver = "c++# #include \"probes.h\"\nTEST CLASS Drive {\n  TEST CASE Calls {\n    #{\n";
for my $c (@charts) {
  my @v = @{$c->{calls}};
  $driver .= "    { Probe$c->{n} p($v[0]);" . join('', map { " p.set($_);" } @v[1 .. $#v]) . " }\n";
}
$driver .= "    }#\n  }\n  RUN { Calls; }\n}\nRUN { Drive; }\n";
spew('probes.h', $header);
spew('probes.otc', $otc);
spew('drive.otd', $driver);

run('dvoprepro', 'probes.otc', '-G', 'C++', '-O', 'probes_h.cc', '-OTI', 'probes.oti', '-TDF', 'x.tdf');
run('dvoprepro', 'drive.otd', '-G', 'C++', '-O', 'drive.cc', '-OTI', 'drive.oti', '-TDF', 'drive.tdf');
run("$port/cmd/dravocc_gnu", '-OTIFILE=probes.oti', '-OTIFILE=drive.oti', '--', 'g++', '-std=gnu++14', '-Wall',
    '-Wno-unknown-pragmas', '-I.', '-c', 'drive.cc', '-o', 'drive.o');
run('g++', '-c', "$port/lib/dvrun_obj.cpp", '-o', 'dvrun_obj.o');
run('g++', 'drive.o', 'dvrun_obj.o', '-o', 'drive');
run('./drive');

# The ids of the contract script's nodes, from its symbol file.
my (%name_of, $class);
open my $ots, '<', 'probes.otc01.ots' or die "probes.otc01.ots: $!";
while (<$ots>) {
  next unless /^(CL|ST|TR|OS) ([0-9a-f]+)h "([^"]*)"/;
  my ($tag, $id, $text) = ($1, hex $2, $3);
  $class = $text if $tag eq 'CL';
  $name_of{$id} = "$class $tag $text";
}
close $ots;

# The contract records of the trace, per class, in order.
my (%trace, $file, %file_of_pair);
open my $tdf, '<', 'drive.tdf' or die "drive.tdf: $!";
my $otc_file;
while (<$tdf>) {
  if (/^SF ([0-9a-f]+)h/) { $file = hex $1; $otc_file //= $file if $. > 1 && $file != 1 }
  elsif (/^CS ([0-9a-f]+)h/) { $file = hex $1 }
  elsif (/^OT ([0-9a-f]+)h(?: (\d))?$/ && defined $otc_file && $file == $otc_file) {
    my $what = $name_of{hex $1} or next;
    my ($cls) = split ' ', $what;
    push @{$trace{$cls}}, defined $2 ? "$what outcome $2" : $what;
  }
}
close $tdf;

# The evaluation after the constructor and after each set(): from no state
# every state is tried, from a state itself and its destinations in script
# order; one match is the new state (a transition when it changed, the
# state when it changed), none an illegal exit, several multiple exits.
sub simulate {
  my ($c) = @_;
  my $cls = "Probe$c->{n}";
  my @masks = @{$c->{masks}};
  my $holds = sub { my ($s, $v) = @_; ($masks[$s] >> $v) & 1 };
  my @events;
  my $state = -1;
  for my $v (@{$c->{calls}}) {
    my @candidates = $state < 0 ? map({ [$_] } 0 .. $#masks)
                   : ([$state], map { [$_->[1]] } grep { $_->[0] == $state } @{$c->{transitions}});
    my @found = grep { $holds->($_->[0], $v) } @candidates;
    my $from = $state < 0 ? "$cls OS $cls Observation State" : "$cls ST S$state";
    if (@found == 1) {
      my $new = $found[0][0];
      push @events, "$cls TR S$state TO S$new" if $state >= 0 && $state != $new;
      push @events, "$cls ST S$new" if $state != $new;
      $state = $new;
    } else {
      push @events, "$from outcome " . (@found ? 3 : 2);
      $state = -1;
    }
  }
  return @events;
}

for my $c (@charts) {
  my $cls = "Probe$c->{n}";
  my @got = @{$trace{$cls} // []};
  my @want = simulate($c);
  my %count;
  $count{$_ =~ / TR / ? 'transitions' : / outcome 2$/ ? 'illegal' : / outcome 3$/ ? 'multiple' : 'states'}++ for @want;
  printf "%s: %d states, %d transitions, %s: %s\n", $cls, scalar @{$c->{masks}}, scalar @{$c->{transitions}},
    join(', ', map { "$_ $count{$_}" } sort keys %count), join("\n", @got) eq join("\n", @want) ? 'same' : 'different';
}
