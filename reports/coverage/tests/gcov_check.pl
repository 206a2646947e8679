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
#   gcov_check.pl --sqlite WORK-DIR     the SQLite amalgamation driven by
#                                       instrument/c/tests/coverage/sqlite_run.c
#                                       (status 77 when unavailable)
use strict;
use warnings;
use File::Basename qw(basename);
use File::Copy qw(copy);
use File::Path qw(make_path remove_tree);
use JSON::PP;

my ($program, $work) = @ARGV;
die "usage: gcov_check.pl PROGRAM.c|--sqlite WORK-DIR\n" unless defined $work;
my $port = "$ENV{DV_SOURCE_DIR}/ports/linux-gcc";
remove_tree($work);
make_path($work);
chdir $work or die "$work: $!";
$ENV{DVLTGT} = $port;
my ($name, @inputs, @cflags, @libs, $driver);
if ($program eq '--sqlite') {
  my $dir = `$ENV{DV_SOURCE_DIR}/build-aux/fetch-sqlite 2>/dev/null`;
  chomp $dir;
  if ($? != 0 || !-s "$dir/sqlite3.c") { print "SQLite amalgamation not available\n"; exit 77; }
  $name = 'sqlite3';
  copy("$dir/sqlite3.c", 'sqlite3.c') or die "sqlite3.c: $!";
  @cflags = ("-I$dir");
  @libs = qw(-lm -lpthread -ldl);
  my $here = "$ENV{DV_SOURCE_DIR}/instrument/c/tests/coverage";
  $driver = "$here/sqlite_run.c";
  my @sql = sort glob("$here/sql/*.sql");
  @inputs = ((map { [$_] } @sql), [@sql]);
} else {
  $name = basename($program, '.c');
  copy($program, "$name.c") or die "$program: $!";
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

my $main = $driver // '';
run_or_die("$cc @cflags -E $name.c -o $name.i");
run_or_die("dravocc1 $name.i ${name}_cov.c dvct.def -PROC=RET -BLOCK=LOGICAL -CALL -COUNT");
run_or_die("$cc @cflags -include $port/lib/dvcov.h -c ${name}_cov.c -o cov.o");
run_or_die("$cc @cflags $main cov.o $port/lib/dvcov.c -o cov @libs");
run_or_die("$cc @cflags --coverage -c $name.c -o $name.o");
run_or_die("$cc @cflags --coverage $main $name.o -o gcovered @libs");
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
# gcov counts a line as the number of times its first instructions ran, so a
# count is compared only on lines that hold one thing: a whole statement, or
# the head of an if or switch without its body. Lines holding no statement of
# their own are passed over.
my $nothing = qr{^\s*(?:[{}]|else|case\b[^:]*:|default\s*:)?\s*(?:/\*.*\*/|//.*)?\s*$|^\s*#|^\(\(void\) \(0\)\);$};
my $branching = qr/\?|&&|\|\|/;
my $control = qr/\b(?:if|else|for|while|do|switch|case|default|goto)\b/;
my %checked;

sub balanced {
  my ($line) = @_;
  my $depth = 0;
  for my $c (split //, $line =~ s{/\*.*?\*/|//.*$|"(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*'}{}gr) {
    $depth++ if $c eq '(';
    $depth-- if $c eq ')';
    return 0 if $depth < 0;
  }
  return $depth == 0;
}

# What the compiler saw of each source line: its text once macros are expanded.
my %expanded;
{
  my ($file, $n) = ('', 0);
  for (split /\n/, slurp("$name.i")) {
    if (/^# (\d+) "([^"]*)"/) { ($n, $file) = ($1, $2); next; }
    $expanded{$n} .= " $_" if $file eq "$name.c";
    $n++;
  }
}

sub code {
  my ($n) = @_;
  my $line = $expanded{$n} // $text->($n) =~ s{/\*.*?\*/|//.*$}{}gr;
  return $line =~ s/\s+/ /gr =~ s/ ;/;/gr =~ s/^ | $//gr;
}

# The head of an if or switch, alone on its line (with the brace that opens its body).
sub test_head {
  my ($n) = @_;
  return code($n) =~ /^\s*(?:\}\s*)?(?:else\s+)?(?:if|switch)\s*\(.*\)\s*\{?$/ && balanced(code($n));
}

# A line holding one whole statement and no control statement.
sub plain_statement {
  my ($n) = @_;
  return code($n) =~ /;$/ && code($n) !~ $control && balanced(code($n));
}

# gcov gives the jump that closes a branch to the line of a jump statement that
# ends the branch (return, break ... just before an inner closing brace):
# such a line's count is not its own.
sub jump_before_brace {
  my ($n) = @_;
  return 0 unless code($n) =~ /^(?:return|break|continue|goto)\b/;
  for my $next ($n + 1 .. $n + 20) {
    next if code($next) eq '';
    return $text->($next) =~ /^\s+\}/;
  }
  return 0;
}

# The head a body shares its first line with, by the kind of body.
my %own_head = (
  then => qr/^(?:\}\s*)?(?:else\s+)?if\s*\(.*\)\s*\{?$/,
  else => qr/^(?:\}\s*)?else\s*\{?$/,
  for => qr/^for\s*\(.*\)\s*\{?$/,
  while => qr/^(?:\}\s*)?while\s*\(.*\)\s*\{?$/,
  do => qr/^do\s*\{?$/,
);

# The line whose count is the number of times a range was entered: its first
# statement (a body starts after its own head; an else may start with an if).
sub first_statement {
  my ($from, $to, $body) = @_;
  if ($body && code($from) =~ $own_head{$body} && balanced(code($from))) {
    $from++;
  } elsif ($body && code($from) =~ $control && !($body eq 'else' && code($from) =~ /^(?:\}\s*)?(?:else\s+)?if\b/)) {
    return undef;  # the head and the statement share the line
  }
  for my $n ($from .. $to) {
    next if code($n) =~ $nothing;
    # A loop, or the end of the range, before any statement.
    return undef if code($n) =~ /\b(?:do|for|while)\b|^\}/;
    next unless exists $line_count{$n};
    return undef if code($n) =~ $branching || !(plain_statement($n) || test_head($n)) || jump_before_brace($n);
    return $n;
  }
  return undef;
}

sub expect {
  my ($what, $ours, $theirs) = @_;
  $checked{(split ' ', $what)[0]}++;
  push @failures, "$what: dravocov counts $ours, gcov $theirs" if $ours != $theirs;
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
    my $line = $exit->{line};
    next unless code($line) =~ /^\s*return\b.*;$/ && balanced(code($line)) && code($line) !~ $branching
                && !jump_before_brace($line);
    expect("return of $function at line $line", $exit->{count}, $line_count{$line} // 0);
  }
  for my $leave (grep { $_->{label} eq 'regular leaving' } @$exits) {
    expect("regular leaving of $function", $leave->{count}, $entered{$function} - $returned);
  }
  for my $call (@{$r->{Calls} // []}) {
    my $line = $call->{line};
    next if code($line) =~ $branching || !(plain_statement($line) || test_head($line)) || jump_before_brace($line);
    expect("call of $call->{label} at line $line", $call->{count}, $line_count{$line} // 0);
  }
  for my $block (@{$r->{'Statement blocks'} // []}) {
    my $range = $fdc_block{"$function $block->{label} $block->{line}"} or next;
    next if $block->{label} =~ /\?/;  # a branch of ?: is part of a line
    if ($block->{label} eq '/') {
      expect("body of $function", $block->{count}, $entered{$function});
    } elsif (defined(my $line = first_statement(@$range, $block->{label} =~ m{/(then|else|for|while|do)$} ? $1 : undef))) {
      expect("block $block->{label} of $function at line $line", $block->{count}, $line_count{$line});
    }
  }
  for my $block (@{$r->{'Implicit blocks'} // []}) {
    my ($first, $last) = @{$fdc_block{"$function $block->{label} $block->{line}"} // next};
    next unless code($first) =~ /^\s*(?:\}\s*)?(?:else\s+)?if\b/ && test_head($first) && code($first) !~ $branching;
    my $then = first_statement($first + 1, $last) // next;
    expect("implicit else of $function at line $first", $block->{count}, $line_count{$first} - $line_count{$then});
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
