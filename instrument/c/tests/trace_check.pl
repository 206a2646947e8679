#!/usr/bin/perl
# Checks runtime analysis end to end on one C program: dravocc1 instruments
# it for tracing, memory and performance profiling (alone, with code
# coverage, and with every exit before its returned expression); gcc builds
# each under AddressSanitizer and UndefinedBehaviorSanitizer with the port's
# runtime, and plain. Every input (one argument list a line of PROGRAM.args)
# must give the same output and status both ways. The runtime's summary of
# each run must show no fault, every record pushed popped, abandoned by a
# long jump or still open when the process ended (as many as the depth it
# ended at), and each runtime's reports beside the records. The static
# trace must name every routine the probes name, with the key and checksum
# of the declarations, and the routines entered must agree with gcov's
# function counts and first lines. With memory profiling the trailer's
# globals and block-scope statics are parsed at the end of the first run
# (which runs every block holding a static);
# a source with the testing tool's call place reports the start of main.
#
#   trace_check.pl PROGRAM.c WORK-DIR
#   trace_check.pl --sqlite WORK-DIR     the SQLite amalgamation with
#                                        tests/coverage/sqlite_run.c, built
#                                        the first way only, without gcov
#                                        (status 77 when unavailable)
#   trace_check.pl --harness WORK-DIR    the harness that dravopreproC
#                                        generates for tests/trace/harness,
#                                        whose results must not change
#                                        either (status 77 without
#                                        dravopreproC)
use strict;
use warnings;
use File::Basename qw(basename dirname);
use File::Copy qw(copy);
use File::Path qw(make_path remove_tree);
use JSON::PP;

my ($program, $work) = @ARGV;
die "usage: trace_check.pl PROGRAM.c|--sqlite WORK-DIR\n" unless defined $work;
my $here = dirname(__FILE__);
my $port = "$ENV{DV_SOURCE_DIR}/ports/linux-gcc";
my $runtime = "$port/lib";
remove_tree($work);
make_path($work);
chdir $work or die "$work: $!";
$ENV{DVLTGT} = $port;
$ENV{ASAN_OPTIONS} = 'detect_leaks=1';
$ENV{UBSAN_OPTIONS} = 'print_stacktrace=1';
my $sqlite = $program eq '--sqlite';
my $generated = $program eq '--harness';
my ($name, @inputs, $cflags, $driver, $results);
my $libs = '-lpthread';
if ($generated) {
  system('sh', '-c', 'command -v dravopreproC >/dev/null');
  if ($? != 0) { print "dravopreproC not built\n"; exit 77; }
  copy("$here/trace/harness/$_", $_) or die "$_: $!" for qw(mod.c mod.h mod.ptu);
  {
    local %ENV = %ENV;
    delete $ENV{$_} for qw(DVLTGT DRAVOLAN DRAVOCINC DRAVOCSGBD DRAVOTDC DRAVORIO DRAVOPTU DRAVOLIS DRAVODEF TEMP);
    @ENV{qw(DVUTGT DRAVO_SUPPRESS_COPYRIGHT DVW_NO_USR_INCLUDE)} = ("$ENV{DV_STAGE}/targets/linux-gcc", 1, 1);
    run_or_fail('dravopreproC', 'dravopreproC mod.ptu mod_h.c');
  }
  $name = 'mod_h';
  $results = 'mod_h.rio';
  $cflags = "-I$runtime";
  $driver = "mod.c $runtime/dvrun_c.c $runtime/dvrun_rio.c";
  @inputs = ([]);
} elsif ($sqlite) {
  my $dir = `$ENV{DV_SOURCE_DIR}/build-aux/fetch-sqlite 2>/dev/null`;
  chomp $dir;
  if ($? != 0 || !-s "$dir/sqlite3.c") { print "SQLite amalgamation not available\n"; exit 77; }
  copy("$dir/sqlite3.c", 'sqlite3.c') or die "sqlite3.c: $!";
  $name = 'sqlite3';
  $cflags = "-I$dir";
  $driver = "$here/coverage/sqlite_run.c";
  $libs .= ' -lm -ldl';
  @inputs = map { [$_] } sort glob("$here/coverage/sql/*.sql");
  push @inputs, [sort glob("$here/coverage/sql/*.sql")];
} else {
  $name = basename($program, '.c');
  copy($program, "$name.c") or die "$program: $!";
  $cflags = $driver = '';
  open my $args, '<', ($program =~ s/\.c$/.args/r) or die "$program: no .args file\n";
  while (my $line = <$args>) {
    chomp $line;
    push @inputs, [split ' ', $line];
  }
}
my $cc = "gcc -std=gnu11 -w -O0 $cflags";
my $sanitize = '-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer';
my @failures;

sub fail {
  print "FAILED: $_[0]\n";
  exit 1;
}

sub run_or_fail {
  my ($what, $command) = @_;
  my $out = `$command 2>&1`;
  fail("$what failed ($command):\n$out") if $? != 0;
  return $out;
}

sub slurp {
  my ($file) = @_;
  open my $in, '<', $file or fail("$file: $!");
  local $/;
  return <$in>;
}

# The output and status of a run, and the results a harness wrote without their durations.
sub run_program {
  my ($exe, $args, $env) = @_;
  my $command = join ' ', map { "'$_'" } @$args;
  unlink $results if $results;
  my $out = `$env ./$exe $command 2>&1`;
  my $status = $?;
  $out .= join "", grep { !/^D0 / } split /^/m, (-e $results ? slurp($results) : "(no results)\n") if $results;
  return ($out, $status);
}

run_or_fail('gcc -E', "$cc -E $name.c -o $name.i");
run_or_fail('plain build', "$cc $driver $name.c -o plain $libs");
my @plain = map { [run_program('plain', $_, '')] } @inputs;
my %gcov_functions;
unless ($sqlite || $generated) {
  run_or_fail('gcov build', "$cc --coverage -fprofile-update=atomic -c $name.c -o $name.o");
  run_or_fail('gcov link', "$cc --coverage $name.o -o gcovered $libs");
  run_program('gcovered', $_, '') for @inputs;
  my $gcov = decode_json(scalar `gcov --json-format --stdout $name.c 2>/dev/null`);
  my ($gcov_file) = grep { $_->{file} eq "$name.c" } @{$gcov->{files}};
  fail('no gcov data') unless $gcov_file;
  %gcov_functions = map { $_->{name} => $_ } @{$gcov_file->{functions}};
}
my $harness = slurp("$name.c") =~ /^\s*#pragma dravo testing_tool_call_place/m;

# The routines of the static trace: key => {id => [name, first line]}, and the ID lines.
sub read_tsf {
  my ($file) = @_;
  my (%routines, %blocks, $current);
  open my $in, '<', $file or fail("no $file");
  while (my $line = <$in>) {
    if ($line =~ /^DB /) { $current = {}; }
    elsif ($line =~ /^LK (\d+)$/) { $current->{link} = $1; }
    elsif ($line =~ /^MS (\d+) "((?:[^"\\]|\\.)*)"$/) { $current->{routines}{$1} = [$2, $current->{link}]; }
    elsif ($line =~ /^ID (\d+) (\d+)$/) {
      $blocks{$1} = $2;
      $routines{$1} = $current->{routines} // {};
    }
  }
  return (\%routines, \%blocks);
}

sub read_summary {
  my ($file) = @_;
  my %s = (routine => [], frame => [], fault => []);
  return \%s unless -e $file;
  for my $line (split /\n/, slurp($file)) {
    my ($word, @rest) = split ' ', $line;
    if ($word =~ /^(routine|frame)$/) { push @{$s{$word}}, [@rest]; }
    elsif ($word eq 'fault') { push @{$s{fault}}, join ' ', @rest; }
    elsif (@rest) { $s{$word} = $rest[0]; }
  }
  return \%s;
}

my @variants = (
  ['all', '-TRACE -MEMPRO -PERFPRO', ''],
  ['coverage', '-TRACE -MEMPRO -PERFPRO=PROCESS -PROC=RET -BLOCK=LOGICAL -CALL -COUNT', "$runtime/dvcov.c"],
  ['before-return', '-TRACE -BEFORE_RETURN_EXPR', ''],
);
splice @variants, 1 if $sqlite || $generated;
my (%entered, $checked_runs);
for my $variant (@variants) {
  my ($label, $options, $extra) = @$variant;
  my $file = "${name}_$label.c";
  run_or_fail("dravocc1 $label", "dravocc1 $name.i $file dvct.def $options -TSFNAME=$label.tsf -FDCNAME=$label.fdc");
  run_or_fail("$label build", "$cc $sanitize $driver $file $runtime/dvtrace.c $extra -o $label $libs");
  my $instrumented = slurp($file);
  my %on = (trace => scalar($options =~ /-TRACE/), mempro => scalar($options =~ /-MEMPRO/),
            perfpro => scalar($options =~ /-PERFPRO/));

  # ---- the declarations, the probes and the static trace name each other ----
  my ($routines, $blocks) = read_tsf("$label.tsf");
  my %declared;
  while ($instrumented =~ /^_DVL_STACK_DECLARE\((\d+),0x([0-9A-F]+)UL,0x([0-9A-F]+)UL\)/mg) {
    my ($n, $key, $sum) = ($1, hex $2, hex $3);
    $declared{$n} = $key;
    push @failures, "$label: trace $n declared with key $key, which no block of the static trace has"
      unless exists $blocks->{$key};
    push @failures, "$label: trace $n declared with checksum $sum, its block has $blocks->{$key}"
      if exists $blocks->{$key} && $blocks->{$key} != $sum;
  }
  while ($instrumented =~ /^_DVQ_DECLARE\((\d+),(\d+)\)/mg) {
    my $count = keys %{$routines->{$declared{$1} // -1} // {}};
    push @failures, "$label: trace $1 declares $2 routines, its block has $count" if $count != $2;
  }
  while ($instrumented =~ /_DVL_STACK_IN\((\d+),(\d+)\)/g) {
    push @failures, "$label: routine $2 of trace $1 is not in the static trace"
      unless exists $routines->{$declared{$1} // -1}{$2};
  }
  if ($extra && $instrumented =~ /^_DVC_DECLARE\(1,0x([0-9A-F]+)UL/m) {
    push @failures, "$label: the coverage description and the static trace have other keys"
      unless exists $blocks->{hex $1};
  }
  my @parsed = $instrumented =~ /^  _DVP_PARSE_GLOBAL\((\w+)\)$/mg;
  my ($deep) = $instrumented =~ /^  _DVP_PARSE_DEEP_GLOBALS\((\d+)\)$/m;
  my ($deep_defined) = $instrumented =~ /^_DVP_DEFINE_DEEP_GLOBAL\((\d+)\)$/m;
  push @failures, "$label: the trailer parses " . ($deep // 0) . " statics, the header defines " . ($deep_defined // 0)
    if ($deep // 0) != ($deep_defined // 0);

  # ---- runs ----
  for my $i (0 .. $#inputs) {
    my @args = @{$inputs[$i]};
    my $summary_file = "$label-$i.sum";
    my ($out, $status) = run_program($label, \@args, "DVL_TRACE_SUMMARY=$summary_file DVC_TIO_NAME=$label.tio");
    my ($plain_out, $plain_status) = @{$plain[$i]};
    if ($out ne $plain_out || $status != $plain_status) {
      push @failures, "$label, input '@args': plain gives status $plain_status and\n$plain_out"
                      . "instrumented gives status $status and\n$out";
      next;
    }
    $checked_runs++;
    my $s = read_summary($summary_file);
    my $what = "$label, input '@args'";
    unless (exists $s->{'stack-in'}) { push @failures, "$what: no summary"; next; }
    push @failures, "$what: $s->{faults} faults:\n    " . join("\n    ", @{$s->{fault}}) if $s->{faults};
    push @failures, "$what: $s->{'stack-in'} records pushed, $s->{'stack-out'} popped, $s->{abandoned} abandoned, "
                    . "$s->{open} open" if $s->{'stack-in'} != $s->{'stack-out'} + $s->{abandoned} + $s->{open};
    push @failures, "$what: $s->{open} records open at a depth of $s->{depth} with " . scalar(@{$s->{frame}}) . " frames"
      if $s->{open} != $s->{depth} || $s->{depth} != @{$s->{frame}};
    push @failures, "$what: no record" unless $s->{'stack-in'};
    for my $feature (grep { $on{$_} } sort keys %on) {
      for my $way (['in', 'stack-in'], ['out', 'stack-out']) {
        my ($reports, $records) = ($s->{"$feature-$way->[0]"}, $s->{$way->[1]});
        push @failures, "$what: $reports $feature-$way->[0] reports for $records $way->[1]" if $reports != $records;
      }
    }
    my $left = 0;
    for my $r (@{$s->{routine}}) {
      my ($key, $sum, $id, $ins, $outs) = @$r;
      my $routine = $routines->{$key}{$id};
      unless ($routine) { push @failures, "$what: routine $id of key $key is not in the static trace"; next; }
      $left += $ins - $outs;
      $entered{$label}{$routine->[0]} += $ins;
      $entered{lines}{$routine->[0]} = $routine->[1];
    }
    push @failures, "$what: routines entered $left times more than left, $s->{abandoned} abandoned and $s->{open} open"
      if $left != $s->{abandoned} + $s->{open};
    if ($harness && $on{mempro}) {
      push @failures, "$what: start of main reported $s->{'start-of-main'} times" if $s->{'start-of-main'} != 1;
    }
    if ($i == 0 && $on{mempro}) {
      push @failures, "$what: $s->{globals} globals parsed, the trailer lists " . scalar(@parsed)
        if $s->{globals} != @parsed;
      # A large program need not run every block that holds a static.
      my $parsed = $s->{'deep-globals'};
      push @failures, "$what: $parsed statics parsed, the trailer has " . ($deep // 0)
        if $sqlite ? $parsed > ($deep // 0) : $parsed != ($deep // 0);
    }
  }
}

# ---- routines entered against gcov ----

my $functions = 0;
for my $label (map { $_->[0] } @variants) {
  for my $function (sort keys %gcov_functions) {
    my $g = $gcov_functions{$function};
    my $ours = $entered{$label}{$function} // 0;
    push @failures, "$label: $function entered $ours times, gcov says $g->{execution_count}"
      if $ours != $g->{execution_count};
    my $line = $entered{lines}{$function};
    push @failures, "$function: its static trace record says line $line, gcov line $g->{start_line}"
      if defined $line && $line != $g->{start_line};
    $functions++ if $label eq 'all';
  }
}
$functions = keys %{$entered{all}} if $sqlite || $generated;

if (@failures) {
  print "FAILED: $name\n", map { "  $_\n" } @failures;
  exit 1;
}
print "ok: $name, $functions functions", ($sqlite || $generated ? ' entered' : ' agree with gcov'), " over $checked_runs runs of " . scalar(@variants) . " builds\n";
exit 0;
