#!/usr/bin/perl
# Scaling of the object-test chain's generators and report:
# - dvoprepro, whole runs (parse, check, symbol and static trace files,
#   expansion, harness), on driver scripts of 100 to 12800 test cases
#   (doubling; each case holds a CHECK and a CALL of a PROC that calls two
#   more, so every CALL writes the bodies it reaches again): the harness
#   size a test case and the time of each doubling;
# - dvoreport on a symbol file of 100000 nodes with traces of 1 to 8
#   million OT lines (doubling), and on symbol files of 50000 to 200000
#   nodes with one trace.
# Each size is timed against the previous one in alternating pairs
# (bench/pair-time.pl, processor time), and the median of the pairs' ratios
# is the cost of that doubling (at most 2.2 expected).
# Usage: bench/dvoobject-scale.pl BUILD-DIR [PAIRS]
use strict;
use warnings;
use File::Temp qw(tempdir);
use File::Basename qw(dirname);
use Cwd qw(abs_path);

my $build = abs_path(shift // die "usage: dvoobject-scale.pl BUILD-DIR [PAIRS]\n");
my $pairs = shift // 5;
$ENV{KOLVANEDIR} = "$build/stage";
my $prepro = "$build/stage/bin/dvoprepro";
my $report = "$build/stage/bin/dvoreport";
-x $prepro && -x $report or die "build dvoprepro and dvoreport in $build first\n";
my $pair_time = dirname(abs_path($0)) . '/pair-time.pl';
my $work = tempdir(CLEANUP => 1);
chdir $work or die;

sub pair {
  my ($a, $b) = @_;
  my $line = qx{perl $pair_time $pairs '$a' '$b'};
  die "pair-time failed\n" if $?;
  return $line =~ /ratio\s+([\d.]+)/ ? $1 : (split ' ', $line)[-1];
}

# A driver script of $n test cases in classes of 50.
sub script {
  my ($n, $file) = @_;
  open my $out, '>', $file or die;
  print $out "TEST CLASS Base {\n",
             "  PROC Leaf (v) { CHECK (v >= 0); }\n",
             "  PROC Middle (v) { CALL Leaf (v); CALL Leaf (v + 1); }\n",
             "  PROC Top (v) { CALL Middle (v); CALL Middle (v * 2); }\n}\n";
  my @classes;
  for (my $c = 0; $c * 50 < $n; ++$c) {
    push @classes, "C$c";
    print $out "TEST CLASS C$c : Base {\n";
    my @cases;
    for my $k (0 .. 49) {
      last if $c * 50 + $k >= $n;
      push @cases, "T$k";
      print $out "  TEST CASE T$k { CHECK \"c$k\" ($k == $k); CALL Top ($k); }\n";
    }
    print $out "  RUN { ", join('; ', @cases), "; }\n}\n";
  }
  print $out "RUN { ", join('; ', @classes), "; }\n";
  close $out;
}

print "dvoprepro: test cases, harness bytes, bytes a case, lines a case, doubling cost\n";
my $previous;
for (my $n = 100; $n <= 12800; $n *= 2) {
  mkdir "p$n";
  script($n, "p$n/s.otd");
  my $command = "cd $work/p$n && $prepro s.otd -G C++ -O h.cc -OTI h.oti -TDF h.tdf";
  system("$command 2>/dev/null") == 0 or die "dvoprepro failed on $n cases\n";
  my $bytes = -s "p$n/h.cc";
  open my $h, '<', "p$n/h.cc" or die;
  my $lines = 0;
  ++$lines while <$h>;
  close $h;
  my $cost = $previous ? pair($command, $previous) : '-';
  printf "  %6d %11d %8.0f %6.0f  %s\n", $n, $bytes, $bytes / $n, $lines / $n, $cost;
  $previous = $command;
}

# A symbol file of $nodes nodes: test cases of 9 checks under classes.
sub symbols {
  my ($nodes, $file) = @_;
  open my $out, '>', $file or die;
  print $out "OF \"/b/\" \"b.otd\" 0h\n\n";
  my $id = 2;
  my $class;
  for (my $i = 0; $i < $nodes; ++$i, ++$id) {
    if ($i % 1000 == 0) {
      $class = $id;
      printf $out "TL %xh \"C%d\" line=1 dad=1h;\n", $id, $i;
    } elsif ($i % 10 == 1) {
      printf $out "TC %xh \"T%d\" line=2 dad=%xh;\n", $id, $i, $class;
    } else {
      printf $out "CH %xh \"(x%d)\" line=3 dad=%xh;\n", $id, $i, $id - ($i % 10) + 1;
    }
  }
  print $out "\nCK 1h 2h\n";
  close $out;
}

# A trace of $lines OT lines over the checks of a symbol file of $nodes nodes.
sub trace {
  my ($lines, $nodes, $file) = @_;
  open my $out, '>', $file or die;
  print $out "SF 1h 1h 2h\n";
  for my $i (0 .. $lines - 1) {
    my $id = 2 + ($i * 7919) % $nodes;
    printf $out "OT %xh %d\n", $id, $i & 1;
  }
  close $out;
}

print "dvoreport on 100000 nodes: OT lines, doubling cost\n";
symbols(100000, 's100000.ots');
undef $previous;
for (my $m = 1; $m <= 8; $m *= 2) {
  trace($m * 1000000, 100000, "t$m.tdf");
  my $command = "$report -ots $work/s100000.ots -tdf $work/t$m.tdf -xrd $work/r$m.xrd";
  my $cost = $previous ? pair($command, $previous) : '-';
  printf "  %8d  %s\n", $m * 1000000, $cost;
  $previous = $command;
}

print "dvoreport with a trace of 1000000 OT lines: nodes, doubling cost\n";
undef $previous;
for (my $n = 50000; $n <= 200000; $n *= 2) {
  symbols($n, "s$n.ots");
  trace(1000000, $n, "u$n.tdf");
  my $command = "$report -ots $work/s$n.ots -tdf $work/u$n.tdf -xrd $work/u$n.xrd";
  my $cost = $previous ? pair($command, $previous) : '-';
  printf "  %8d  %s\n", $n, $cost;
  $previous = $command;
}
