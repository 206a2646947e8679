#!/usr/bin/perl
# Writes profiling result files for the readers' tests and benchmarks.
#
#   profgen.pl corpus DIR        corpus.tsf, corpus.tmf and corpus.tzf in DIR:
#                                the edge cases of the record syntax and of the
#                                models, then lines made at random (a fixed
#                                seed) from well-formed and broken records
#   profgen.pl tmf N FILE        a memory-profiling file of N records in one test
#                                (events with their frames and blocks) against corpus.tsf
#   profgen.pl tzf N FILE        a performance-profiling file of N QF records
use strict;
use warnings;

my ($mode, @args) = @ARGV;
srand(20240521);

# Numbers as the result files write them: hexadecimal, least significant digit first.
sub lsb { my $t = sprintf('%x', $_[0]); return scalar reverse $t; }
sub long { my ($v) = @_; return $v >> 32 ? lsb($v >> 32) . ',' . lsb($v & 0xFFFFFFFF) : lsb($v); }

sub write_file {
  my ($name, @lines) = @_;
  open my $fh, '>', $name or die "cannot write $name: $!\n";
  print $fh map { "$_\n" } @lines;
  close $fh or die "cannot write $name: $!\n";
}

# The static trace: block 10 20 (a 41 in records) with functions 1 main,
# 2 grow, 3 spin, 4 a Java class, 5 and 6 Java methods, text 33.
my @tsf = ('DB "Hexorin-Tracer"', 'SO "src/a.c" 12 "txt"', 'IN "File" 40 "a.c"', 'LK 120', 'MS 1 "main"',
           'LK 200', 'MS 2 "grow"', 'LK 7', 'MS 3 "spin"', 'MS 4 "java/util/Map"', 'LK 30',
           'MS 5 "main ([Ljava/lang/String;)V"', 'MS 6 "get (IJ)[[I"', 'TX 33 "src/b.h:7"', 'ID 10 20', 'ED',
           'DB "Hexorin-Tracer"', 'SO "/abs/b.c" 12 "txt"', 'LK 4294967295', 'MS 1 "unknown_line"', 'ID 11 21', 'ED');

sub frame { my ($fn, $line) = @_; return "PF a 41 $fn " . lsb($line); }

if ($mode eq 'tmf') {
  my ($n, $file) = @args;
  open my $fh, '>', $file or die "cannot write $file: $!\n";
  print $fh "PU \"bench\"\nPT \"big\" \"2024-05-21 10:00:00\"\n";
  my $records = 2;
  while ($records < $n) {
    my $kind = (qw(FFM FUM MLK MAF))[ $records % 4 ];
    # Values of bounded size: a doubling of the records doubles the bytes.
    print $fh "PE $kind ", ($kind eq 'MLK' ? '' : long(($records % 1000000) * 16)), "\n";
    print $fh frame(2, $records % 50), "\n", frame(1, 3), "\n" unless $kind eq 'MLK';
    print $fh "PB ", lsb(16 + $records % 64), "\n", frame(3, 1), "\n" if $kind eq 'FFM' || $kind eq 'MLK';
    $records += $kind eq 'MLK' ? 3 : $kind eq 'FFM' ? 5 : 3;
  }
  close $fh or die "cannot write $file: $!\n";
  exit 0;
}

if ($mode eq 'tzf') {
  my ($n, $file) = @args;
  open my $fh, '>', $file or die "cannot write $file: $!\n";
  print $fh "QU \"ns\" \"bench\"\nQT \"big\"\nQS a 41\n";
  for my $i (1 .. $n) {
    my $v = $i % 1000000;
    print $fh 'QF ', lsb(1 + $i % 3), ' ', lsb(1 + $i % 7), ' ', long($v * 1000), ' ', long($v * 1500), ' 1 ', lsb($v), "\n";
    print $fh "QT\nQS a 41\n" if $i % 100000 == 0;
  }
  close $fh or die "cannot write $file: $!\n";
  exit 0;
}

die "usage: profgen.pl corpus DIR | tmf N FILE | tzf N FILE\n" unless $mode eq 'corpus' && @args == 1;
my $dir = $args[0];
write_file("$dir/corpus.tsf", @tsf);

my @tmf = (
  'lines before the first unit are ignored',
  'PU "node1"', 'PT', 'PT', 'PT "named \\"quoted\\" and \\\\ back" "2024-01-01 10:00:00"',
  # numbers: a1 is 26, 0001 is 4096, 5,1 is 5 * 2^32 + 1, nine digits overflow, 12x is bad
  'PS a1 0001 5,1', 'PY 123456789 1 1', 'PY 12x 1 1', 'PY 1,0 0 1',
  'PX -1', 'PX 4294967296', 'PX 7', '', 'PZ nothing', 'PE XYZ', 'PB 4', 'PO 1 1',
  'PE FFM 2,10', frame(2, 3), frame(1, 1), 'PB 8', frame(2, 1), frame(1, 1),
  'PE FFM 2,10', frame(2, 3), frame(1, 1), 'PB 8', frame(2, 1), frame(1, 1),
  'PE FIM 20', frame(1, 2), 'PB 02', frame(1, 9),
  'PE FUM 7ffff', frame(2, 12), 'PF a 41 1 12000008', 'PF 7 7 1 1', 'PF a 41 9 1',
  'PE MAF 0,4', frame(3, 0), 'PB 4', 'PO 3 1',
  'PE ABWL 01 41', 'PB a', frame(2, 4),
  'PE FMWL 4', frame(2, 6), 'PB 41', frame(2, 5),
  'PE SIG 0b', frame(1, 7), 'PE SIG a "on_alarm"', frame(1, 8),
  'PE FIU', 'PO 3 1', 'PO 4 0', 'PO 5 2',
  'PE MIU', 'PB 1', 'PE MIU 1', 'PB 2',
  'PE CHK', 'PE COR', frame(1, 9), 'PE COR', frame(1, 9),
  # leaks of 16, 64, 16, 32 bytes with different stacks, one repeated, one without block
  'PE MLK', 'PB 01', frame(2, 1), 'PE MLK', 'PB 04', frame(2, 2), 'PE MPK', 'PB 01', frame(2, 3),
  'PE MLK', 'PB 02', frame(2, 4), 'PE MLK', 'PB 02', frame(2, 4), 'PE MLK',
  'PT "many events"',
);
# 1200 events: the test keeps the first page of 500.
push @tmf, 'PE FUM ' . lsb($_), frame(2, $_ % 9) for 0 .. 1199;
push @tmf, 'PE COR', 'PV 0 0 0 0',
  'PU "-xJxAxVxAx-java" "node7"', 'PP "early" "d0" 1',
  'PV a 41 5 1', 'PP "first" "d1" a', 'PP "second" "d2" 41',
  'PC a 41 6 1 2 0,3 0 0 0', 'PD 0 0 7 01 2', 'PG a 41 5', 'PD a 41 0 08 1', 'PG 7 7 1', 'PG a 41 9',
  'PC a 41 5 1 2 0,3 1 0,4', 'PD 0 0 3 1 1', 'PC a 41 5 x', 'PC 0 0 0 1 1', 'PC 7 7 1', 'PC a 41 9 1',
  'PC a 41 5 1 1 1 1 1 1',
  'PP "third" "d3" 0', 'PD 0 0 4 1 1', 'PG a 41 5', 'PV a 41 6 2', 'PV 7 7 1 1', 'PV 0 0 0 3',
  'PU "-xJxAxVxAx-"', 'PV a 41 5 0', 'PU', 'PT', 'PE COR', 'PU "node9"', 'PT';

# Random lines: well-formed and broken records of every opcode.
my @pieces = (qw(PU PT PV PS PY PX PE PB PF PO PP PC PD PG PQ), ' PE', 'PF a 41');
my @fields = ('a 41', '1', '0', '7 7', '"x"', '"a\\"b"', '"open', '12x', '123456789', '5,1', ',', 'FFM', 'MLK',
              'ABWL', 'SIG', 'FIU', 'MIU', 'COR', 'XYZ', '-1', '4294967296', 'ffffffff', '1,0', '"-xJxAxVxAx-"');
for (1 .. 400) {
  my $line = $pieces[ int(rand(@pieces)) ];
  $line .= ' ' . $fields[ int(rand(@fields)) ] for 1 .. int(rand(6));
  push @tmf, $line;
}
write_file("$dir/corpus.tmf", @tmf);

my @tzf = (
  'junk before the first data set',
  'QU "us" "n"', 'QF 1 1 1 1', 'QT', 'QD "today"', 'QT ""', 'QT',
  'QS a 41', 'QF 1 1 A0 B0', 'QF 2 2 1,0 3', 'QF 1 2 1 1 2 3', 'QF 3 1 8 8 4', 'QF 9 1 1 1', 'QF 1 0 1 1',
  'QF 1 1 12x 1', 'QF 1 1 123456789 1', '',
  'QS 1 2 3 4 5 6 7 8 9 a b', 'QF 1 1 1 1', 'QS 1 2 3 4 5 6 7 8 9 a', 'QF 1 1 1 1',
  'QS a 4x', 'QF 1 1 1 1', 'QS 7 7', 'QF 1 1 1 1', 'QS b 51', 'QF 1 5 9 9 1 5',
  ' QU "ns" "n2"', 'QS a 41', 'QF 2 1 5 5 5 5',
  'QU "ns" "m"', 'QF 1 1 1 1', 'QT', 'QF 1 1 1 1', 'QS a 41', 'QF 1 ffffffff ffffffff,ffffffff 1,1 0 ffffffff,ffffffff',
  'QD', 'QZ',
);
my @qpieces = (qw(QU QT QD QS QF QX), ' QF', 'QF 1 1');
my @qfields = ('a 41', '1', '0', '2', '"x"', '"open', '12x', '123456789', '5,1', '1,0', 'A0', 'ffffffff', ',');
for (1 .. 300) {
  my $line = $qpieces[ int(rand(@qpieces)) ];
  $line .= ' ' . $qfields[ int(rand(@qfields)) ] for 1 .. int(rand(7));
  push @tzf, $line;
}
write_file("$dir/corpus.tzf", @tzf);
