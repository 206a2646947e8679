#!/usr/bin/perl
# Checks code coverage end to end on one C program: dravocc1 instruments it
# with function, block, loop and call probes; gcc builds it plain, with the
# probes and the port's coverage runtime, and with gcc --coverage; every
# input (one argument list a line of PROGRAM.args) must give the same output
# and exit status with and without the probes; the source's tokens must
# survive instrumentation with only probe punctuation added; the trace the
# program wrote (.tio) must name its description (.fdc) by the key and
# checksum of its DC line and of the generated declarations; and the
# functions entered and blocks reached must agree with gcov. Lines of the
# program holding "loop: 0=N 1=N 2+=N" give the expected counts of the
# logical blocks of the loop on that line. An argument list that begins
# with "@nogcov" (a run that aborts) is left out of the gcov comparison;
# its trace must still show the end of execution.
#
#   coverage_check.pl PROGRAM.c WORK-DIR
#   coverage_check.pl --sqlite WORK-DIR      the SQLite amalgamation with
#                                            tests/coverage/sqlite_run.c
#                                            (status 77 when unavailable)
use strict;
use warnings;
use File::Basename qw(basename dirname);
use File::Copy qw(copy);
use File::Path qw(make_path remove_tree);
use JSON::PP;

my ($program, $work) = @ARGV;
die "usage: coverage_check.pl PROGRAM.c|--sqlite WORK-DIR\n" unless defined $work;
my $here = dirname(__FILE__);
my $port = "$ENV{DV_SOURCE_DIR}/ports/linux-gcc";
my $runtime = "$port/lib";
remove_tree($work);
make_path($work);
chdir $work or die "$work: $!";
$ENV{DVLTGT} = $port;
my @failures;

my (@sources, @cflags, @libs, @inputs, $name);
my $sqlite = $program eq '--sqlite';
if ($sqlite) {
  my $dir = `$ENV{DV_SOURCE_DIR}/build-aux/fetch-sqlite 2>/dev/null`;
  chomp $dir;
  if ($? != 0 || !-s "$dir/sqlite3.c") { print "SQLite amalgamation not available\n"; exit 77; }
  copy("$dir/sqlite3.c", 'sqlite3.c') or die "sqlite3.c: $!";
  @cflags = ("-I$dir");
  @libs = ('-lm', '-lpthread', '-ldl');
  $name = 'sqlite3';
  @inputs = map { [$_] } sort glob("$here/coverage/sql/*.sql");
  push @inputs, [sort glob("$here/coverage/sql/*.sql")];
} else {
  $name = basename($program, '.c');
  copy($program, "$name.c") or die "$program: $!";
  open my $args, '<', ($program =~ s/\.c$/.args/r) or die "$program: no .args file\n";
  while (my $line = <$args>) {
    chomp $line;
    push @inputs, [split ' ', $line];
  }
}
my $cc = 'gcc -std=gnu11 -w -O0';

sub run_or_fail {
  my ($what, $command) = @_;
  my $out = `$command 2>&1`;
  fail("$what failed ($command):\n$out") if $? != 0;
  return $out;
}

sub fail {
  print "FAILED: $_[0]\n";
  exit 1;
}

# ---- instrument and build three ways ----

run_or_fail('gcc -E', "$cc @cflags -E $name.c -o $name.i");
my @options = ('-PROC=RET', '-BLOCK=LOGICAL', '-CALL');
run_or_fail('dravocc1', "dravocc1 $name.i ${name}_cov.c dvct.def @options -COUNT");
my $driver = $sqlite ? "$here/coverage/sqlite_run.c" : '';
my $runtime_c = "$runtime/dvcov.c";
my $include = "-include $runtime/dvcov.h";
run_or_fail('plain build', "$cc @cflags $driver $name.c -o plain @libs");
run_or_fail('instrumented build', "$cc @cflags $include ${name}_cov.c -c -o ${name}_cov.o");
run_or_fail('instrumented link', "$cc @cflags $driver ${name}_cov.o $runtime_c -o cov @libs");
run_or_fail('gcov build', "$cc @cflags --coverage -c $name.c -o $name.o");
run_or_fail('gcov link', "$cc @cflags --coverage $driver $name.o -o gcovered @libs");

# ---- runs ----

sub run_program {
  my ($exe, $args, $env) = @_;
  my $command = join ' ', map { "'$_'" } @$args;
  my $out = `$env ./$exe $command 2>&1`;
  return ($out, $?);
}

for my $input (@inputs) {
  my @args = @$input;
  my $nogcov = @args && $args[0] eq '@nogcov';
  shift @args if $nogcov;
  my ($out_plain, $status_plain) = run_program('plain', \@args, '');
  my $tio = $nogcov ? 'aborted.tio' : 'runs.tio';
  my ($out_cov, $status_cov) = run_program('cov', \@args, "DVC_TIO_NAME=$tio");
  if ($out_plain ne $out_cov || $status_plain != $status_cov) {
    push @failures, "input '@args': plain gives status $status_plain and\n$out_plain"
                    . "instrumented gives status $status_cov and\n$out_cov";
  }
  run_program('gcovered', \@args, '') unless $nogcov;
}

# ---- the source's tokens survive, only probe punctuation is added ----

sub tokens {
  my ($text) = @_;
  my @t;
  for my $line (split /\n/, $text) {
    next if $line =~ /^\s*#/;
    while ($line =~ m{\G\s*((?:[LuU]|u8)?"(?:[^"\\]|\\.)*"|(?:[LuU])?'(?:[^'\\]|\\.)*'|\.?\d(?:[eEpP][+-]|[\w.])*|[A-Za-z_\$]\w*|\.\.\.|<<=|>>=|->|\+\+|--|<<|>>|<=|>=|==|!=|&&|\|\||[*/%+\-&^|]=|\S)}gc) {
      push @t, $1;
    }
  }
  return @t;
}

sub slurp {
  my ($file) = @_;
  open my $in, '<', $file or die "$file: $!";
  local $/;
  return <$in>;
}

{
  my $instrumented = slurp("${name}_cov.c");
  # The banner and header come before the first line marker of the source.
  $instrumented =~ s/\A.*?(?=^# \d)//ms;
  my @original = tokens(slurp("$name.i"));
  my @probed = tokens($instrumented);
  my @kept;
  for (my $i = 0; $i < @probed; $i++) {
    if ($probed[$i] =~ /^_DV[CL]_\w+$/) {
      next unless $i + 1 < @probed && $probed[$i + 1] eq '(';
      my $depth = 0;
      for ($i++; $i < @probed; $i++) {
        $depth++ if $probed[$i] eq '(';
        $depth-- if $probed[$i] eq ')';
        last if $depth == 0;
      }
      next;
    }
    push @kept, $probed[$i];
  }
  my %added = map { $_ => 0 } ('{', '}', '(', ')', ',', ';', 'else', 'break', 'default', ':');
  my $o = 0;
  for my $t (@kept) {
    if ($o < @original && $t eq $original[$o]) { $o++; next; }
    if (!exists $added{$t}) { push @failures, "token '$t' added to the source near its token $o"; last; }
    $added{$t}++;
  }
  push @failures, "source token $o ('$original[$o]') lost" if $o < @original;
  push @failures, "unbalanced braces added" if $added{'{'} != $added{'}'};
  push @failures, "unbalanced parentheses added" if $added{'('} != $added{')'};
}

# ---- the description, the declarations and the trace name each other ----

sub fold {
  my ($sum, $text) = @_;
  $text .= "\0" x ((4 - length($text) % 4) % 4);
  $sum ^= $_ for unpack('N*', $text);
  return $sum;
}

sub file_key {
  my ($text) = @_;
  my @bytes = unpack('c*', $text . "\0" x (4 - length($text) % 4));
  my $key = 0x4A4A4A4A;
  for (my $i = 0; $i < @bytes; $i += 4) {
    $key ^= ($bytes[$i] * 2**24 + $bytes[$i + 1] * 2**16 + $bytes[$i + 2] * 2**8 + $bytes[$i + 3]) & 0xFFFFFFFF;
  }
  return $key;
}

my (%records, $fdc_key, $fdc_checksum);
{
  open my $fdc, '<', "$name.fdc" or fail("no $name.fdc");
  my %next = (PR => 0, AP => 0, BL => 0);
  while (my $line = <$fdc>) {
    if ($line =~ /^FC "((?:[^"\\]|\\.)*)" "((?:[^"\\]|\\.)*)"/) {
      my ($file, $dir) = ($1, $2);
      s/\\(.)/$1/g for $file, $dir;
      $fdc_key = file_key($dir . $file);
    } elsif ($line =~ /^(PR|AP|BL) (\d+) (?:(\w+) )?"((?:[^"\\]|\\.)*)"(?: "(?:[^"\\]|\\.)*")? (?:(\S+) )?(\d+) (\d+)$/) {
      push @failures, "$1 record numbered $2, expected $next{$1}" if $2 != $next{$1};
      $next{$1}++;
      $records{$1}[$2] = {kind => $3 // '', function => $4, path => $5 // '', first => $6, last => $7};
    } elsif ($line =~ /^DC (\d+)$/) {
      # The readers fold the tool tag of the VE line back out of the checksum.
      $fdc_checksum = fold($1, 'CCOV');
    }
  }
}
my $declared = slurp("${name}_cov.c") =~ /^_DVC_DECLARE\(1,0x([0-9A-F]+)UL,0x([0-9A-F]+)UL,/m
    ? [hex $1, hex $2] : [0, 0];
push @failures, sprintf('declared key %08x, description key %08x', $declared->[0], $fdc_key)
  if $declared->[0] != $fdc_key;
push @failures, sprintf('declared checksum %08x, description checksum %08x', $declared->[1], $fdc_checksum)
  if $declared->[1] != $fdc_checksum;

# Sums the hits of every test of a trace, by class and ident.
sub read_trace {
  my ($file) = @_;
  my %hits = (TP => [], TA => [], TB => []);
  open my $in, '<', $file or return \%hits;
  my ($counts, $part) = (0, 0);
  my $rhex = sub { my $v = 0; my $i = 0; $v += hex($_) << (4 * $i++) for split //, $_[0]; $v };
  while (my $line = <$in>) {
    my ($op, @w) = split ' ', $line;
    if ($op eq 'NT') { $counts = 0; }
    elsif ($op eq 'CO') { $counts = 1; }
    elsif ($op eq 'FT') {
      my $dc = <$in>;
      my ($dc_op, $checksum) = split ' ', $dc;
      $part = $dc_op eq 'DC' && $rhex->($w[0]) == $fdc_key && $rhex->($checksum) == $fdc_checksum;
      push @failures, "trace part $w[0]/$checksum names no description of $file" unless $part;
    } elsif ($op =~ /^T[PAB]$/) {
      $hits{$op}[$rhex->($w[0])] += $counts ? $rhex->($w[1]) : 1 if $part;
    }
  }
  return \%hits;
}

my $hits = read_trace('runs.tio');
my $count = sub { my ($class, $ident) = @_; $hits->{$class}[$ident] // 0 };

# ---- functions entered and blocks reached, against gcov ----

my $gcov = decode_json(scalar `gcov --json-format --stdout $name.c 2>/dev/null`);
my ($file) = grep { $_->{file} eq "$name.c" } @{$gcov->{files}};
fail('no gcov data') unless $file;
# Functions by name and last line: a program may hold two static functions of one name.
my (%entered, %ran_lines);
for my $f (@{$file->{functions}}) {
  $entered{"$f->{name}:$f->{end_line}"} = $f->{execution_count};
  $ran_lines{"$f->{name}:$f->{end_line}"} = [$f->{start_line}, $f->{end_line}];
}
my %line_count = map { $_->{line_number} => $_->{count} } @{$file->{lines}};

# Where each block probe stands in the instrumented file: a block whose probe
# comes first on its line (after labels) does not share that line's count with
# the decision around it.
# A block that begins with a label can be entered by a goto past its probe.
my (%probe_prefix, %probe_label);
for my $line (split /\n/, slurp("${name}_cov.c")) {
  while ($line =~ /\{_DVC_BLOC\(1,(\d+)\);/g) {
    my $n = $1;
    next if defined $probe_prefix{$n};
    $probe_prefix{$n} = substr($line, 0, $-[0]);
    $probe_label{$n} = substr($line, $+[0]) =~ /^\s*(?!case\b|default\b)\w+\s*:(?!:)/;
  }
}
# gcov gives no count to a label's line and to the head of an endless loop.
my @source_text = split /\n/, slurp("$name.c");
my $uncounted = qr/^\s*(?:(?!case\b|default\b)\w+\s*:(?!:)|for\s*\(\s*;\s*;\s*\)|while\s*\(\s*1\b)/;

my ($functions, $blocks) = (0, 0);
for my $i (0 .. $#{$records{PR}}) {
  my $r = $records{PR}[$i];
  next unless $r->{kind} eq 'proc';
  my $id = "$r->{function}:$r->{last}";
  # gcov keeps no entry count of an always-inlined function.
  next unless exists $entered{$id};
  my $want = $entered{$id};
  next if $want == 0 && grep { ($line_count{$_} // 0) > 0 } $ran_lines{$id}[0] .. $ran_lines{$id}[1];
  $functions++;
  push @failures, "function $r->{function} entered " . $count->('TP', $i) . " times, gcov says $want"
    if $count->('TP', $i) != $want;
}
for my $i (0 .. $#{$records{BL}}) {
  my $r = $records{BL}[$i];
  next unless $r->{kind} eq 'simple' && $r->{path} !~ m{\?(?:T:|:F)$};
  my $prefix = $probe_prefix{$i};
  next unless defined $prefix && $prefix =~ /^\s*(?:(?:case\b[^:]*|default|\w+)\s*:\s*)*$/ && !$probe_label{$i};
  # The first line of the block that gcov counts tells whether it was reached.
  my ($line) = grep { exists $line_count{$_} && ($source_text[$_ - 1] // '') !~ $uncounted } $r->{first} .. $r->{last};
  next unless defined $line;
  $blocks++;
  my ($ours, $theirs) = ($count->('TB', $i) > 0, $line_count{$line} > 0);
  push @failures, "block $i ($r->{function} $r->{path}, lines $r->{first}-$r->{last}) "
                  . ($ours ? 'reached' : 'not reached') . ", gcov says line $line ran $line_count{$line} times"
    if $ours != $theirs;
}

# ---- loops with known iteration counts ----

for my $n (1 .. @source_text) {
  next unless $source_text[$n - 1] =~ /loop: 0=(\d+) 1=(\d+) 2\+=(\d+)/;
  my %want = ('0' => $1, '1' => $2, '2+' => $3);
  for my $i (0 .. $#{$records{BL}}) {
    my $r = $records{BL}[$i];
    next unless $r->{kind} eq 'logical' && $r->{first} == $n && $r->{path} =~ m{/(0|1|2\+)$};
    push @failures, "loop at line $n ran $1 time(s) " . $count->('TB', $i) . " times, expected $want{$1}"
      if $count->('TB', $i) != $want{$1};
  }
}

# ---- a run that aborts has written its trace first ----

if (-e 'aborted.tio') {
  my $aborted = read_trace('aborted.tio');
  my @term = grep { $records{PR}[$_]{kind} eq 'term' && ($aborted->{TP}[$_] // 0) > 0 } 0 .. $#{$records{PR}};
  push @failures, 'the aborted runs left no end of execution in their trace' unless @term;
}

# ---- the other table forms record the same branches ----

unless ($sqlite) {
  my %reached = map { my $c = $_; ($c => [map { ($hits->{$c}[$_] // 0) > 0 ? 1 : 0 } 0 .. $#{$hits->{$c}}]) } keys %$hits;
  for my $form (['reached', ''], ['compact', '-COMPACT']) {
    my ($label, $option) = @$form;
    run_or_fail("dravocc1 $label", "dravocc1 $name.i ${name}_$label.c dvct.def @options $option -FDCNAME=$label.fdc");
    run_or_fail("$label build", "$cc $include ${name}_$label.c $runtime_c -o $label @libs");
    for my $input (@inputs) {
      my @args = grep { $_ ne '@nogcov' } @$input;
      next if @args != @$input;
      run_program($label, \@args, "DVC_TIO_NAME=$label.tio");
    }
    my $other = read_trace("$label.tio");
    for my $class (sort keys %reached) {
      my @got = map { ($other->{$class}[$_] // 0) > 0 ? 1 : 0 } 0 .. $#{$reached{$class}};
      push @failures, "$label tables reach other $class branches" if "@got" ne "@{$reached{$class}}";
    }
  }
}

if (@failures) {
  print "FAILED: $name\n", map { "  $_\n" } @failures;
  exit 1;
}
print "ok: $name, $functions functions and $blocks blocks agree with gcov over " . scalar(@inputs) . " runs\n";
exit 0;
