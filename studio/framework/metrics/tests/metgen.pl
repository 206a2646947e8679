#!/usr/bin/perl
# Writes metrics files for the model's tests and benchmark.
# Usage: metgen.pl OUT-DIR FILES FUNCTIONS [SEED]
# OUT-DIR/a/util.c.met and OUT-DIR/b/util.c.met come first (two sources of the
# same name in two directories), then OUT-DIR/<n % 10>/fN.c.met. Each file has
# FUNCTIONS functions with V(g), statements and nesting, a class with inner and
# outer methods, an Ada-like procedure holding declare blocks that carry V(g)
# themselves, the file's line counts and Halstead measures.
use strict;
use warnings;
use File::Path qw(make_path);

my ($out, $files, $functions, $seed) = @ARGV;
die "usage: metgen.pl OUT-DIR FILES FUNCTIONS [SEED]\n" unless defined $functions;
srand($seed // 1);

sub metric { my ($k, $v) = @_; return qq(<METRIC Key="$k" Value="$v"/>\n); }
sub metrics { my $t = join('', map { metric(@$_) } @_); return "<METRICS>\n$t</METRICS>\n"; }
sub fn_metrics {
  return metrics([VG => 1 + int(rand(12))], [Statements => 1 + int(rand(60))], [NestedLevel => int(rand(5))]);
}

for my $n (0 .. $files - 1) {
  my ($sub, $name) = $n == 0 ? ('a', 'util.c') : $n == 1 ? ('b', 'util.c') : ($n % 10, "f$n.c");
  my $dir = "$out/$sub";
  make_path($dir);
  my $abs = $dir;
  $abs = `cd '$dir' && pwd`; chomp $abs;
  my $text = qq(<?xml version="1.0" encoding="utf-8"?>\n<!-- Metrics Writer V1.0 -->\n);
  $text .= qq(<FILE Name="$name" Dir="$abs">\n<ITEMS>\n);
  my $line = 10;
  for my $f (1 .. $functions) {
    $text .= qq(<FUNCTION Name="fn$f" Line="$line" >\n) . fn_metrics() . "</FUNCTION>\n";
    $line += 7;
  }
  # A class with one method inside and one defined outside it.
  $text .= qq(<CLASS Name="Shape$n" Line="$line" >\n<ITEMS>\n);
  $text .= qq(<METHOD Name="area" Line="@{[$line + 1]}"  Class="Shape$n">\n) . fn_metrics() . "</METHOD>\n";
  $text .= "</ITEMS>\n</CLASS>\n";
  $text .= qq(<METHOD Name="draw" Line="@{[$line + 9]}"  Class="Shape$n">\n) . fn_metrics() . "</METHOD>\n";
  # A procedure carrying V(g) whose declare blocks carry it too.
  $text .= qq(<PROCEDURE Name="run" Line="@{[$line + 20]}" >\n) . fn_metrics() . "<ITEMS>\n";
  $text .= qq(<DECLARE Name="block" Line="@{[$line + 21 + $_]}" >\n) . fn_metrics() . "</DECLARE>\n" for 1 .. 2;
  $text .= "</ITEMS>\n</PROCEDURE>\n";
  $text .= "</ITEMS>\n";
  my ($n1, $n2, $N1, $N2) = (5 + int(rand(30)), 5 + int(rand(60)), 50 + int(rand(900)), 40 + int(rand(700)));
  my $volume = ($N1 + $N2) * log($n1 + $n2) / log(2);
  my $difficulty = ($n1 / 2) * ($N2 / $n2);
  my $effort = $volume * $difficulty;
  my $total = 100 + int(rand(900));
  my ($src1, $src2, $c1) = (int($total * 0.6), int($total * 0.1), int($total * 0.15));
  $text .= metrics([n1_n2 => $n1 + $n2], [N1_N2 => $N1 + $N2], [Volume => sprintf('%.2f', $volume)],
                   [Difficulty => sprintf('%.2f', $difficulty)], [Effort => sprintf('%.2f', $effort)],
                   [Errors => sprintf('%.2f', $volume / 3000)], [TestingTime => sprintf('%.2f', $effort / 18)],
                   [Total => $total], [Src1 => $src1], [Src2 => $src2], [Comment1 => $c1],
                   [Comment2 => $c1 + $src2], [Empty => $total - $src1 - $src2 - $c1]);
  $text .= qq(<OUTPUT Error="0">\n</OUTPUT>\n</FILE>\n);
  open(my $fh, '>', "$dir/$name.met") or die "$dir/$name.met: $!\n";
  print $fh $text;
  close($fh);
}
