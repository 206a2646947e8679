#!/usr/bin/perl
# End to end on one C program: dravocc1 instruments it with function, exit,
# call, block and loop probes (with counts), gcc builds it with the port's
# coverage runtime and with gcc --coverage, every argument list of
# PROGRAM.args runs both (one test each), and dravocov's report must agree
# with gcov: functions entered, returns and regular exits, calls, statement
# blocks and implicit blocks with the same counts; loops as the comments
# "loop: 0=N 1=N 2+=N" on their lines say. Then the cleaned trace must give
# the same reports as the trace it came from (per test, global, and merged
# into one test), and the path trace must print every hit of the trace.
#
#   gcov_check.pl PROGRAM.c WORK-DIR
use strict;
use warnings;
use File::Basename qw(basename);
use File::Copy qw(copy);
use File::Path qw(make_path remove_tree);
use JSON::PP;

my ($program, $work) = @ARGV;
die "usage: gcov_check.pl PROGRAM.c WORK-DIR\n" unless defined $work;
my $port = "$ENV{DV_SOURCE_DIR}/ports/linux-gcc";
remove_tree($work);
make_path($work);
chdir $work or die "$work: $!";
$ENV{DVLTGT} = $port;
my $name = basename($program, '.c');
copy($program, "$name.c") or die "$program: $!";
my @inputs;
{
  open my $args, '<', ($program =~ s/\.c$/.args/r) or die "$program: no .args file\n";
  @inputs = map { chomp; [split ' '] } <$args>;
}
my @failures;
my $cc = 'gcc -std=gnu11 -w -O0';

sub run_or_die {
  my ($command) = @_;
  my $out = `$command 2>&1`;
  die "FAILED: $command\n$out" if $? != 0;
  return $out;
}

sub slurp {
  my ($file) = @_;
  open my $in, '<', $file or die "$file: $!";
  local $/;
  return scalar <$in>;
}

# ---- build two ways, run every input ----

run_or_die("$cc -E $name.c -o $name.i");
run_or_die("dravocc1 $name.i ${name}_cov.c dvct.def -PROC=RET -BLOCK=LOGICAL -CALL -COUNT");
run_or_die("$cc -include $port/lib/dvcov.h ${name}_cov.c $port/lib/dvcov.c -o cov");
run_or_die("$cc --coverage -c $name.c -o $name.o");
run_or_die("$cc --coverage $name.o -o gcovered");
for my $input (@inputs) {
  my $args = join ' ', map { "'$_'" } @$input;
  system("DVC_TIO_NAME=runs.tio ./cov $args >/dev/null 2>&1");
  system("./gcovered $args >/dev/null 2>&1");
}

# ---- the report, read back: per function, the references of each kind ----

run_or_die("dravocov $name.fdc runs.tio -OUTPUT=report.txt");
my (%refs, $part, $kind);
for my $line (split /\n/, slurp('report.txt')) {
  if ($line =~ /^\t(\S.*) :$/) { $part = $1; next; }
  if ($line =~ /^\t\t\t(\w[\w ]*?) \.+ /) { $kind = $1; next; }
  if ($line =~ /^\t\t\t(?:\*{5})?\t(.*?), line (\d+), (\d+) time\(s\)/) {
    push @{$refs{$part}{$kind}}, {label => $1, line => $2, count => $3};
  }
}
die "FAILED: no references in the report\n" unless %refs;

# ---- gcov's view of the same runs ----

my $gcov = decode_json(scalar `gcov --json-format --stdout $name.c 2>/dev/null`);
my ($file) = grep { $_->{file} eq "$name.c" } @{$gcov->{files}};
die "FAILED: no gcov data\n" unless $file;
my %entered = map { $_->{name} => $_->{execution_count} } @{$file->{functions}};
my %line_count = map { $_->{line_number} => $_->{count} } @{$file->{lines}};
my @source = split /\n/, slurp("$name.c");
my $text = sub { $source[$_[0] - 1] // '' };
# Lines whose count is not that of the statement they open or hold.
my $not_a_statement = qr/^\s*(?:[{}]|else|do|case\b[^:]*:|default\s*:)?\s*(?:\/\*.*\*\/)?\s*$/;
my $loop_head = qr/^\s*(?:for|while)\b/;
my $branching = qr/\?|&&|\|\|/;
my %checked;

sub expect {
  my ($what, $ours, $theirs) = @_;
  $checked{(split ' ', $what)[0]}++;
  push @failures, "$what: dravocov counts $ours, gcov $theirs" if $ours != $theirs;
}

# The first line of a range that holds a statement of its own and that gcov counted.
sub first_statement {
  my ($from, $to) = @_;
  for my $n ($from .. $to) {
    next if $text->($n) =~ $not_a_statement;
    return undef if $text->($n) =~ $loop_head || !exists $line_count{$n};
    return $n;
  }
  return undef;
}

my %fdc_block;
for (split /\n/, slurp("$name.fdc")) {
  next unless /^BL \d+ (\w+) "([^"]*)" (\S+) (\d+) (\d+)$/;
  # The report names a block by its text and its first line (its last for an implicit block).
  my $key = join " ", $2, $3, $1 eq "implicit" ? $5 : $4;
  $fdc_block{$key} = exists $fdc_block{$key} ? undef : [$4, $5];
}

for my $function (sort keys %refs) {
  my $r = $refs{$function};
  my $exits = $r->{'Functions and exits'} // [];
  my ($incoming) = grep { $_->{label} eq 'incoming' } @$exits;
  next unless $incoming && exists $entered{$function};
  expect("function $function entered", $incoming->{count}, $entered{$function});
  my $returned = 0;
  for my $exit (grep { $_->{label} eq 'return' } @$exits) {
    $returned += $exit->{count};
    next if $text->($exit->{line}) =~ $branching;
    expect("return of $function at line $exit->{line}", $exit->{count}, $line_count{$exit->{line}} // 0);
  }
  for my $leave (grep { $_->{label} eq 'regular leaving' } @$exits) {
    expect("regular leaving of $function", $leave->{count}, $entered{$function} - $returned);
  }
  for my $call (@{$r->{Calls} // []}) {
    my $line = $call->{line};
    next if $text->($line) =~ $branching || $text->($line) =~ $loop_head;
    expect("call of $call->{label} at line $line", $call->{count}, $line_count{$line} // 0);
  }
  for my $block (@{$r->{'Statement blocks'} // []}) {
    my $range = $fdc_block{"$function $block->{label} $block->{line}"} or next;
    my $line;
    if ($block->{label} eq '/') {
      expect("body of $function", $block->{count}, $entered{$function});
    } elsif (defined($line = first_statement(@$range)) && $text->($line) !~ $branching) {
      expect("block $block->{label} of $function at line $line", $block->{count}, $line_count{$line});
    }
  }
  for my $block (@{$r->{'Implicit blocks'} // []}) {
    my ($first, $last) = @{$fdc_block{"$function $block->{label} $block->{line}"} // next};
    next unless $text->($first) =~ /^\s*(?:else\s+)?if\s*\(/ && $text->($first) !~ $branching;
    my $then = first_statement($first + 1, $last) // next;
    expect("implicit else of $function at line $first", $block->{count},
           $line_count{$first} - $line_count{$then});
  }
  for my $loop (@{$r->{Loops} // []}) {
    next unless $text->($loop->{line}) =~ /loop: 0=(\d+) 1=(\d+) 2\+=(\d+)/;
    my %want = ('0' => $1, '1' => $2, '2+' => $3);
    my ($times) = $loop->{label} =~ m{/(0|1|2\+)$} or next;
    expect("loop at line $loop->{line} run $times times", $loop->{count}, $want{$times});
  }
}

# ---- the cleaned trace reports as the trace it came from ----

sub report {
  my ($out, @args) = @_;
  run_or_die("dravocov $name.fdc @args -OUTPUT=$out");
  my $t = slurp($out);
  $t =~ s/^\t\t\t  \w{3} \w{3} .*$//m;  # the time of the run
  return $t;
}

for my $mode ([], ['-NOGLOBAL']) {
  my $original = report('a.txt', 'runs.tio', @$mode, '-CLEAN=clean.tio');
  my $cleaned = report('b.txt', 'clean.tio', @$mode);
  push @failures, "report @$mode on the cleaned trace differs" if $original ne $cleaned;
}
report('m.txt', 'runs.tio', '-CLEAN=merged.tio', '-MERGETESTS');
push @failures, 'global report on the merged trace differs'
  if report('a.txt', 'runs.tio') ne report('b.txt', 'merged.tio');

# ---- the path trace prints every hit of the trace ----

run_or_die("dravocov $name.fdc runs.tio -OUTPUT=/dev/null -FLOW=flow.txt");
my $hits = () = slurp('runs.tio') =~ /^T[PABE] /mg;
my $printed = () = slurp('flow.txt') =~ /^\t.*, line \d+$/mg;
push @failures, "path trace prints $printed branches for $hits hits" if $printed != $hits;

if (@failures) {
  print "FAILED: $name\n", map { "  $_\n" } @failures;
  exit 1;
}
print "ok: $name agrees with gcov (", join(', ', map { "$checked{$_} $_" } sort keys %checked),
      ") over ", scalar(@inputs), " runs\n";
exit 0;
