#!/usr/bin/perl
# The Ada component-testing node run as the studio runs it, through the
# linux-gcc port's TestScript.pl, Source.pl and UnitTesting.pl: the script
# compiled by dravopreproADA and split by dravochop, the sources checked by
# gnat, the program built by gnatmake and run. Prints the verdicts read
# back from the registered description and results, and the port's summary
# of the report data.
use strict;
use warnings;
use Cwd qw(getcwd);
use File::Copy qw(copy);
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl";
use SampleRun;

$ENV{DRAVO_SUPPRESS_COPYRIGHT} = 1;
my $work = getcwd();
my $log = '';
my $run = SampleRun::run(
  studio => SampleRun::studio($ENV{DV_STAGE}, console => sub { $log .= join '', @_ }),
  sample => "$ENV{DV_SOURCE_DIR}/scripts/ada/tests/unit", project => "$work/project", name => 'heater',
  script => 'heater_test.ptu', sources => ['heater.ads', 'heater.adb'],
  settings => { sourceLanguage => 'ADA', executionFlag => 0x3F, intdir => 'obj', outdir => 'reports' },
  prepare => sub { copy("$work/heater_test.ptu", "$_[0]/heater_test.ptu") or die "copy: $!\n" });
unless ($run->{ok}) {
  print "the chain stopped:\n$log";
  exit 1;
}
my ($rio) = $run->{studio}->files($run->{node}, 'RIO');
my ($tdc) = $run->{studio}->files($run->{node}, 'TDC');
die "no results or no description registered\n$log" unless $rio && $tdc;
system($^X, "$ENV{DV_SOURCE_DIR}/scripts/ada/tests/check-rio.pl", $tdc, $rio) == 0 or exit 1;
# The port's summary of the report data dravopostproada wrote.
print "$_\n" for grep { /test\(s\) correct|no Ada report generator/ } split /\n/, $log;
