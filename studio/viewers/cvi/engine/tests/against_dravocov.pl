#!/usr/bin/perl
# The coverage engine against the report generator and gcov on one real run:
# PROGRAM.c is instrumented by dravocc1 (functions, exits, calls, blocks,
# loops, with counts), built with the port's runtime and with gcc --coverage,
# run on every argument list of PROGRAM.args; then cvidump's rates (per file
# and per function) must equal dravocov's report of the same .fdc and .tio,
# and the functions the engine counts as entered must be those gcov saw run.
# A second program with a compound decision checks the condition kinds.
#
#   against_dravocov.pl PROGRAM.c WORK-DIR
use strict;
use warnings;
use File::Basename qw(basename);
use File::Copy qw(copy);
use File::Path qw(make_path remove_tree);
use JSON::PP;

my ($program, $work) = @ARGV;
die "usage: against_dravocov.pl PROGRAM.c WORK-DIR\n" unless defined $work;
my $port = "$ENV{DV_SOURCE_DIR}/ports/linux-gcc";
remove_tree($work);
make_path($work);
chdir $work or die "$work: $!";
$ENV{DVLTGT} = $port;
my $name = basename($program, '.c');
copy($program, "$name.c") or die "$program: $!";
open my $args, '<', ($program =~ s/\.c$/.args/r) or die "$program: no .args file\n";
my @inputs = map { chomp; $_ } <$args>;
my $cc = 'gcc -std=gnu11 -w -O0';
my @failures;

sub run_or_die {
  my ($command) = @_;
  my $out = `$command 2>&1`;
  die "FAILED: $command\n$out" if $? != 0;
  return $out;
}

run_or_die("$cc -E $name.c -o $name.i");
run_or_die("dravocc1 $name.i ${name}_cov.c dvct.def -PROC=RET -BLOCK=LOGICAL -CALL -COUNT");
run_or_die("$cc -include $port/lib/dvcov.h -c ${name}_cov.c -o cov.o");
run_or_die("$cc cov.o $port/lib/dvcov.c -o cov");
run_or_die("$cc --coverage -c $name.c -o $name.o");
run_or_die("$cc --coverage $name.o -o gcovered");
for my $input (@inputs) {
  system("DVC_TIO_NAME=runs.tio ./cov $input >/dev/null 2>&1");
  system("./gcovered $input >/dev/null 2>&1");
}

# dravocov: the file's totals, then per function its kinds and whether it was hit.
run_or_die("dravocov $name.fdc runs.tio -OUTPUT=report.txt");
my (%theirs, $scope);
open my $report, '<', 'report.txt' or die "report.txt: $!";
while (<$report>) {
  chomp;
  if (/^(\S.*) :$/ && $1 ne 'Conclusion') { $scope = $1; next; }
  if (/^Conclusion :$/) { undef $scope; next; }
  next unless defined $scope;
  if (/^\t(\S.*) :$/) { $scope = "$name.c/$1"; next; }
  if (/^\t\t\t?Hit \.+\s+(yes|no)$/) { $theirs{$scope}{Functions} = $1 eq 'yes' ? '1/1' : '0/1'; next; }
  if (/^\t\t\t?(\w[\w ]*?) \.+\s+.*\((\d+)\/(\d+)\)$/) { $theirs{$scope}{$1} = "$2/$3"; next; }
  if (/^\t\t\t?(\w[\w ]*?) \.+\s+none$/) { $theirs{$scope}{$1} = '0/0'; next; }
}
close $report;
die "FAILED: no figures in dravocov's report\n" unless %theirs;

# The engine, through its development dump.
my $dump = run_or_die("cvidump $name.fdc runs.tio");
my (%ours, @path);
for (split /\n/, $dump) {
  if (/^( *)(\S.*) \(type \d+, line \d+\)$/) {
    my $depth = length($1) / 2;
    splice @path, $depth;
    $path[$depth] = $2;
    $scope = join '/', @path[1 .. $#path];
    next;
  }
  $ours{$scope}{$1} = "$2/$3" if /^ *rate (.*): (\d+)\/(\d+)/;
}

my $compared = 0;
for my $where (sort keys %theirs) {
  for my $kind (sort keys %{$theirs{$where}}) {
    next if $kind eq 'Implicit blocks';  # a hidden kind of the engine, inside "Decisions"
    my $mine = $ours{$where}{$kind} // '0/0';
    $compared++;
    push @failures, "$where $kind: engine $mine, dravocov $theirs{$where}{$kind}" if $mine ne $theirs{$where}{$kind};
  }
}

# gcov: the functions it saw run are those the engine counts as entered.
my $gcov = decode_json(scalar `gcov --json-format --stdout $name.c 2>/dev/null`);
my ($file) = grep { $_->{file} eq "$name.c" } @{$gcov->{files}};
die "FAILED: no gcov data\n" unless $file;
for my $function (@{$file->{functions}}) {
  my $mine = $ours{"$name.c/$function->{name}"}{Functions} // 'missing';
  my $expected = $function->{execution_count} > 0 ? '1/1' : '0/1';
  $compared++;
  push @failures, "$function->{name}: engine $mine, gcov entered $function->{execution_count} time(s)"
    if $mine ne $expected;
}

# Compound conditions: programs/decide.c instrumented with -COND=MODIFIED;
# basic, modified and multiple conditions agree with dravocov.
my $decide = ($0 =~ s{[^/]+$}{}r) . 'programs/decide.c';
copy($decide, 'decide.c') or die "$decide: $!";
run_or_die("$cc -E decide.c -o decide.i");
run_or_die("dravocc1 decide.i decide_cov.c dvct.def -COND=MODIFIED");
run_or_die("$cc -include $port/lib/dvcov.h -c decide_cov.c -o decide.o");
run_or_die("$cc decide.o $port/lib/dvcov.c -o decide");
system("DVC_TIO_NAME=decide.tio ./decide 1 1 0 0 1 0 0 0 1 >/dev/null 2>&1");
my $cond_dump = run_or_die("cvidump decide.fdc decide.tio");
my $cond_report = run_or_die("dravocov decide.fdc decide.tio -OUTPUT=decide.txt && cat decide.txt");
for my $kind ('Basic conditions', 'Modified conditions', 'Multiple conditions') {
  my ($mine) = $cond_dump =~ /^  rate $kind: (\d+\/\d+)/m;
  my ($their) = $cond_report =~ /^\t\t$kind \.+\s+.*\((\d+\/\d+)\)$/m;
  $compared++;
  push @failures, "decide.c $kind: engine " . ($mine // 'missing') . ", dravocov " . ($their // 'missing')
    if !defined $mine || !defined $their || $mine ne $their;
}

if (@failures) {
  print "FAILED: $_\n" for @failures;
  exit 1;
}
print "$compared figures agree\n";
exit 0;
