#!/usr/bin/perl
# The object-test chain on the sample Fifo, in the current folder: the
# script compiled by dvoprepro (with and without #line directives), the
# harness compiled by g++ with every warning an error, the run, dvoreport,
# then the judges: xmllint, the report library (dvor_xrd_read), the trace
# file core (tdfdump on the .tsf and .tdf pair), the checksum pair recomputed
# here from the .ots and .tsf, a second compilation giving the same bytes, and
# a planted failing CHECK that flips exactly its row.
# Prints the report's nodes and rows and one line per judge.
use strict;
use warnings;
use File::Copy qw(copy);

my $src = "$ENV{DV_SOURCE_DIR}/samples/fifo";
my $port = "$ENV{DV_STAGE}/targets/linux-gcc";
$ENV{DVLTGT} = $port;
my $tcf = "$ENV{DV_SOURCE_DIR}/studio/viewers/tracecore/tracer.tcf";
copy("$src/$_", $_) or die "copy $_: $!" for qw(fifo.h fifo.cpp fifo.otd);

sub slurp { my ($f) = @_; open my $h, '<:raw', $f or die "$f: $!"; local $/; my $t = <$h>; close $h; return $t; }
sub spew { my ($f, $t) = @_; open my $h, '>:raw', $f or die "$f: $!"; print $h $t; close $h; }
sub run {
  my (@cmd) = @_;
  my $out = qx{@cmd 2>&1};
  die "failed ($?): @cmd\n$out" if $?;
  return $out;
}

# One run of the chain in folder $dir; the report's nodes and rows.
sub chain {
  my ($dir, $script, @options) = @_;
  mkdir $dir;
  chdir $dir or die;
  copy("../$_", $_) for qw(fifo.h fifo.cpp);
  spew('fifo.otd', $script);
  run('dvoprepro', 'fifo.otd', '-G', 'C++', '-O', 'fifo_test.cc', '-OTI', 'fifo.oti', '-TDF', 'fifo.tdf', @options);
  run('g++', '-Wall', '-Werror', '-Wno-unknown-pragmas', '-I.', 'fifo_test.cc', 'fifo.cpp',
      "$port/lib/dvrun_obj.cpp", '-o', 'fifo_test');
  run('./fifo_test');
  run('dvoreport', '-ots', 'fifo.otd01.ots', '-tdf', 'fifo.tdf', '-xrd', 'fifo.xrd');
  my $lint = qx{xmllint --noout fifo.xrd 2>&1};
  die "xmllint refused the report:\n$lint" if $? || $lint =~ /parser error/;
  my $read = run('dvor_xrd_read', 'fifo.xrd');
  my $trace = qx{tdfdump -quiet -tcf $tcf fifo.otd01.tsf fifo.tdf 2>&1};
  die "the trace core refused the trace:\n$trace" if $? || $trace ne '';
  chdir '..' or die;
  return $read;
}

my $script = slurp('fifo.otd');
my $with = chain('lines', $script);
my $without = chain('nodline', $script, '-NODLINE');
# The generation time differs between runs: rows of the information section.
(my $first = $with) =~ s/^row Generation Time\|.*\n//m;
(my $second = $without) =~ s/^row Generation Time\|.*\n//m;
print $first;
print "judge: -NODLINE gives the same report: ", ($first eq $second ? "yes" : "no"), "\n";

# #line directives back to the harness name the line that follows them.
my @lines = split /\n/, slurp('lines/fifo_test.cc');
my ($resets, $wrong) = (0, 0);
for my $i (0 .. $#lines) {
  my ($number, $file) = $lines[$i] =~ /^#line (\d+) "(.*)"$/ or next;
  next unless $file =~ /fifo_test\.cc$/;
  ++$resets;
  ++$wrong if $number != $i + 2;
}
print "judge: line resets naming their next line: ", ($resets && !$wrong ? "yes" : "no ($wrong of $resets wrong)"), "\n";
print "judge: no #line with -NODLINE: ", (slurp('nodline/fifo_test.cc') =~ /^#line/m ? "no" : "yes"), "\n";

# The checksum pair, recomputed from the files: the .tsf header, the OF line
# and its empty line, then each node's .tsf lines before its .ots lines.
sub add {
  my ($pair, $text) = @_;
  for my $c (unpack 'c*', $text) {
    $pair->[0] = (($pair->[0] + $c) & 0xffffffff) << 1 & 0xffffffff;
    $pair->[1] ^= $pair->[0];
  }
}
my @tsf = split /(?<=\n)/, slurp('lines/fifo.otd01.tsf');
my @ots = split /(?<=\n)/, slurp('lines/fifo.otd01.ots');
my ($id_line) = grep { /^ID / } @tsf;
my ($ck_line) = grep { /^CK / } @ots;
my $pair = [0, 0];
add($pair, $_) for @tsf[0 .. 8];
add($pair, $_) for @ots[0 .. 1];
my (%tsf_of, %ots_of, @pending);
for my $l (@tsf[9 .. $#tsf]) {
  last if $l =~ /^ID /;
  push @pending, $l;
  next unless $l =~ /^(IN "\w+"|MS|TX) ([0-9a-f]+)h/;
  my $id = hex($2) % 1000000;
  push @{ $tsf_of{$id} }, @pending;
  @pending = ();
}
for my $l (@ots[2 .. $#ots]) {
  last if $l eq "\n";
  my ($id) = $l =~ /^\w\w ([0-9a-f]+)h/ or die "record: $l";
  push @{ $ots_of{hex($id) % 1000000} }, $l;
}
my %ids = map { $_ => 1 } keys %tsf_of, keys %ots_of;
for my $id (sort { $::a <=> $::b } keys %ids) {
  add($pair, $_) for @{ $tsf_of{$id} || [] }, @{ $ots_of{$id} || [] };
}
my @masked = map { $_ & 0x7fffffff } @$pair;
my $hex = sprintf '%xh %xh', @masked;
my $harness = slurp('lines/fifo_test.cc');
my $call = sprintf '_dvo_add_source_file(0x%x, 0x%x)', @masked;
print "judge: checksum pair in CK: ", ($ck_line eq "CK $hex\n" ? "yes" : "no"), "\n";
print "judge: checksum pair in ID: ", ($id_line eq "ID $hex\n" ? "yes" : "no"), "\n";
print "judge: checksum pair in the harness: ", (index($harness, $call) >= 0 ? "yes" : "no"), "\n";

# A second compilation writes the same bytes.
mkdir 'again';
chdir 'lines';
my %first = map { $_ => slurp($_) } qw(fifo_test.cc fifo.oti fifo.otd01.ots fifo.otd01.tsf);
run('dvoprepro', 'fifo.otd', '-G', 'C++', '-O', 'fifo_test.cc', '-OTI', 'fifo.oti', '-TDF', 'fifo.tdf');
my @changed = grep { slurp($_) ne $first{$_} } sort keys %first;
chdir '..';
print "judge: a second run writes identical files: ", (@changed ? "no (@changed)" : "yes"), "\n";

# A planted fault: the check "first out" now expects the wrong value.
(my $planted = $script) =~ s/\(queue->pop\(\) == 0\)/(queue->pop() == 1)/ or die "no check to plant";
my $faulty = chain('planted', $planted);
my @good = grep { /^row / && !/^row Generation Time/ } split /\n/, $with;
my @bad = grep { /^row / && !/^row Generation Time/ } split /\n/, $faulty;
my @flipped = grep { $good[$_] ne $bad[$_] } 0 .. $#good;
print "planted: $_\n" for map { "$good[$_] -> $bad[$_]" } @flipped;
