#!/usr/bin/perl
# The component-testing node of a sample's C module runs as the studio runs
# it, instrumented for tracing; the static and dynamic traces it registers
# are opened in the trace viewer by tracer-check.
#
#   view-trace.pl SCRIPT SAMPLE MODULE     (in an empty work folder)
use strict;
use warnings;
use Cwd qw(getcwd);
use File::Basename qw(basename);
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl",
  "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/tests/chain";
use ChainRun;

my ($script, $sample_name, $module) = @ARGV;
die "usage: view-trace.pl SCRIPT SAMPLE MODULE\n" unless defined $module;
my $work = getcwd();
$ENV{DRAVO_SUPPRESS_COPYRIGHT} = 1;
my %node = (sample => "$ENV{DV_SOURCE_DIR}/samples/$sample_name", name => $module, script => $script,
            sources => ["$module.c"],
            settings => { sourceLanguage => 'C', executionFlag => 0x3F | 0x400, intdir => 'obj', outdir => 'reports' });
my ($run) = ChainRun::run_sample(\%node, $work, 'sample');
my @tsf = $run->{studio}->files($run->{node}, 'TSF');
my ($tdf) = $run->{studio}->files($run->{node}, 'TDF');
print 'traces: ', join(' ', map { basename($_) } @tsf, $tdf // 'none'), "\n";
exit 1 unless @tsf && $tdf;
exit(system('tracer-check', $work, @tsf, $tdf) == 0 ? 0 : 1);
