#!/usr/bin/perl
# A stand-in for the port's start and metrics scripts in tests: reads the
# environment file it is given, writes every variable it knows into
# dump.txt (values in hexadecimal, list elements joined with ","), copies
# outputs.txt into the log "$LOGFILENAME2" and ends with the status that
# status.txt holds (0 without it). sleep.txt makes it wait that many seconds.
use strict;
use warnings;

our ($SCRIPTFILE, $TESTEDFILE, $TESTEDCOMPONENT, $OPTIONS, $OTDNAME, $TESTCLASSPREFIX, $OTCNAME,
     $TESTDRIVERNAME, $ODIR, $JPREFIX, $LOGFILENAME2, $METDIR, $FILENAME);
our (@SERVICES, @INTEGRATEDFILES, @SIMULATEDFILES, @TESTEDFILENAMES, @CLASSES, @METHODS,
     @INTEGRATEDFILENAMES, @INSERTEDFILENAMES, @COMPONENTS);

my $env = $ARGV[0];
my $done = do $env;
die "cannot read $env: $@ $!\n" unless $done;

sub hex_of { return unpack('H*', defined $_[0] ? $_[0] : '') }
sub slurp { my ($f) = @_; open(my $h, '<', $f) or return undef; local $/; my $t = <$h>; close $h; return $t }

my $run = (defined $FILENAME ? "metrics " . $FILENAME : "start") . "\n";
open(my $runs, '>>', 'runs.txt') or die; print $runs $run; close $runs;

open(my $out, '>', 'dump.txt') or die "dump.txt: $!\n";
no strict 'refs';
for my $name (qw(SCRIPTFILE TESTEDFILE TESTEDCOMPONENT OPTIONS OTDNAME TESTCLASSPREFIX OTCNAME TESTDRIVERNAME
                 ODIR JPREFIX LOGFILENAME2 METDIR FILENAME)) {
  my $v = ${"main::$name"};
  print $out "\$$name=", hex_of($v), "\n" if defined $v;
}
for my $name (qw(SERVICES INTEGRATEDFILES SIMULATEDFILES TESTEDFILENAMES CLASSES METHODS INTEGRATEDFILENAMES
                 INSERTEDFILENAMES COMPONENTS)) {
  my @v = @{"main::$name"};
  print $out "\@$name=", join(',', map { hex_of($_) } @v), "\n" if defined $env && grep { /\@$name=/ } (slurp($env));
}
use strict 'refs';
close $out;

if (defined(my $s = slurp('sleep.txt'))) { sleep($s + 0) }
if (defined(my $o = slurp('outputs.txt'))) {
  $o =~ s/\$FILENAME/$FILENAME/g if defined $FILENAME;
  open(my $log, '>', $LOGFILENAME2) or die "$LOGFILENAME2: $!\n";
  print $log $o;
  close $log;
}
my $status = slurp('status.txt');
if (defined $FILENAME && defined(my $failing = slurp('fail.txt'))) {
  chomp $failing;
  exit 3 if index($FILENAME, $failing) >= 0;
}
exit(defined $status ? $status + 0 : 0);
