#!/usr/bin/perl
# End to end with memory and performance profiling: a sample's component-
# testing node runs as the studio runs it, its sources instrumented for
# both (with tracing beside them). Prints the verdicts, the
# result files the node registered in the studio log and what the readers
# make of them with the node's static traces: the unit and test names, the
# events and leaks, the routines called. Exits 1 when the chain stops.
#
#   check-node.pl SCRIPT SAMPLE MODULE     (in an empty work folder)
use strict;
use warnings;
use Cwd qw(getcwd);
use File::Basename qw(basename);
use FindBin;
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl",
  "$FindBin::Bin/../chain";
use ChainRun;

my ($script, $sample_name, $module) = @ARGV;
die "usage: check-node.pl SCRIPT SAMPLE MODULE\n" unless defined $module;
$ENV{DRAVO_SUPPRESS_COPYRIGHT} = 1;
my %node = (sample => "$ENV{DV_SOURCE_DIR}/samples/$sample_name", name => $module, script => $script,
            sources => ["$module.c"],
            # tracing, memory and performance profiling
            settings => { sourceLanguage => 'C', executionFlag => 0x3F | 0x400 | 0x800 | 0x1000,
                          intdir => 'obj', outdir => 'reports', cflags => '-O0' });
my ($run, $rod) = ChainRun::run_sample(\%node, getcwd(), 'sample');
my $t = $rod->{totals};
print "tests: $t->{correct} correct, $t->{incorrect} incorrect, $t->{empty} empty\n";
my %files = map { $_ => [$run->{studio}->files($run->{node}, $_)] } qw(TSF TMF TZF TDF);
print "$_: ", join(' ', map { basename($_) } @{ $files{$_} }) || 'none', "\n" for sort keys %files;
exit 1 unless @{ $files{TMF} } && @{ $files{TZF} } && @{ $files{TSF} };
my @dump = `profdump @{ $files{TSF} } @{ $files{TMF} } @{ $files{TZF} }`;
my $status = $? >> 8;
print "profdump status $status\n";
for (@dump) {
  # Dates, times and the program's own blocks vary from run to run.
  next if /^  (blocks|bytes) /;
  s/date="[^"]*"/date=DATE/;
  s/ (f|fd|min|max|average|f%|fd%)=\S+//g;
  s/ total=\d+//;
  # The merged list and the top routines are ordered by times.
  last if /^merged/;
  print if /^(unit|test|dataset|  (event|leak|routine)|error|warning)/;
}
exit($status == 0 ? 0 : 1);
