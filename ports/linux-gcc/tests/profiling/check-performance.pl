#!/usr/bin/perl
# The performance-profiling runtime set beside valgrind's callgrind: perf.c
# is built instrumented (dravocc1 -PERFPRO, linked through the port's
# driver) and plain with -g. The calls of each routine in the .tzf file
# (read back with profdump) must equal callgrind's count of calls of the
# function; then the figures are checked against each other and against
# the measured run time:
#   - the time in a routine itself (F) is at most its time with what it
#     calls (F+D);
#   - recursive calls count once, in their outermost call: for fib, which
#     calls nothing but itself, F+D equals F;
#   - main's F+D lies within 20% + 20 ms below the run time of the process
#     measured from outside (start-up and exit are outside main).
#
#   check-performance.pl DRIVER PERF.C     (in an empty work folder)
use strict;
use warnings;
use Time::HiRes qw(time);

my ($driver, $source) = @ARGV;
die "usage: check-performance.pl DRIVER PERF.C\n" unless defined $source;

sub run { system(@_) == 0 or die "failed: @_\n" }
run($driver, '-PERFPRO', '-TSFDIR=.', '--', 'gcc', '-O0', '-c', $source, '-o', 'perf.o');
run($driver, '-PERFPRO', '--', 'gcc', '-o', 'perf', 'perf.o');
run('gcc', '-O0', '-g', '-o', 'plain', $source);

# Routine figures of the runtime's file: name => [calls, F, F+D].
sub figures {
  my ($tzf) = @_;
  my %r;
  for (`profdump perf.tsf $tzf`) {
    last if /^merged/;
    $r{$1} = [$2, $3, $4] if /^  routine "(\w+)" .* calls=(\d+) f=(\d+) fd=(\d+)/;
  }
  return \%r;
}

{
  local $ENV{DVQ_TZF_NAME} = 'counts.tzf';
  run('./perf', '1');
}
my $ours = figures('counts.tzf');

run('valgrind', '--tool=callgrind', '--compress-strings=no', '--callgrind-out-file=cg.out', '--log-file=cg.log',
    './plain', '1');
my (%calls, $callee);
open my $cg, '<', 'cg.out' or die "no callgrind output\n";
while (<$cg>) {
  # A recursive call's callee is named after its depth: fib'2.
  if (/^cfn=([^'\s]+)/) {
    $callee = $1;
  } elsif (/^calls=(\d+)/ && defined $callee) {
    $calls{$callee} += $1;
    undef $callee;
  }
}
close $cg;
# main is called once, from the C library's start (callgrind may not see that call).
$calls{main} ||= 1;

my $failed = 0;
for my $name (sort keys %$ours) {
  my ($n, $f, $fd) = @{ $ours->{$name} };
  my $theirs = $calls{$name} // 0;
  printf "%s: %d calls (callgrind: %s)\n", $name, $n, $n == $theirs ? 'same' : $theirs;
  $failed ||= $n != $theirs;
  printf "%s: F <= F+D: %s\n", $name, $f <= $fd ? 'yes' : "no ($f > $fd)";
  $failed ||= $f > $fd;
}
my ($fib_f, $fib_fd) = @{ $ours->{fib} }[1, 2];
print 'fib: F+D equals F (recursive calls count once): ', ($fib_f == $fib_fd ? 'yes' : "no ($fib_fd, $fib_f)"), "\n";
$failed ||= $fib_f != $fib_fd;

# On a busy machine the start-up and exit of the program, outside main, can
# wait for the processor: a run that misses is timed again, up to three
# times (a run longer inside main than outside it fails at once).
{
  local $ENV{DVQ_TZF_NAME} = 'timed.tzf';
  my ($within, $main, $elapsed);
  for my $try (1 .. 3) {
    my $start = time;
    run('./perf', '200');
    $elapsed = (time - $start) * 1e9;
    $main = figures('timed.tzf')->{main}[2];
    $within = $main <= $elapsed && $main >= $elapsed * 0.8 - 20e6;
    last if $within || $main > $elapsed;
  }
  print 'main: F+D within 20% + 20 ms below the measured run time: ',
    ($within ? 'yes' : sprintf('no (%.1f ms of %.1f ms)', $main / 1e6, $elapsed / 1e6)), "\n";
  $failed ||= !$within;
}
exit($failed ? 1 : 0);
