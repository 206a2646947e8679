#!/usr/bin/perl
# End to end with runtime tracing: the component-testing node of a sample's
# C module runs as the studio runs it, instrumented for tracing, and with
# gcc's -finstrument-functions in the same build, so that one run of the
# test program leaves both its dynamic trace and gcc's record of the calls.
# Prints the verdicts' totals, the trace files the node registered, the
# comparison of the trace with gcc's record (compare-trace.pl) and the
# rewrite check of the trace core. Exits 1 when the chain stops or a check
# fails.
#
#   check-trace.pl SCRIPT SAMPLE MODULE     (in an empty work folder)
use strict;
use warnings;
use Cwd qw(getcwd);
use File::Basename qw(basename);
use FindBin;
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl", "$FindBin::Bin/../chain";
use ChainRun;

my ($script, $sample_name, $module) = @ARGV;
die "usage: check-trace.pl SCRIPT SAMPLE MODULE\n" unless defined $module;
my $work = getcwd();
my $trace_dir = $FindBin::Bin;
$ENV{DRAVO_SUPPRESS_COPYRIGHT} = 1;
$ENV{CYG_RECORD} = "$work/cyg.record";
system('gcc', '-O0', '-c', "$trace_dir/cyg_record.c", '-o', "$work/cyg_record.o") == 0
  or die "cannot compile cyg_record.c\n";

my %node = (sample => "$ENV{DV_SOURCE_DIR}/samples/$sample_name", name => $module, script => $script,
            sources => ["$module.c"],
            settings => { sourceLanguage => 'C', executionFlag => 0x3F | 0x400, intdir => 'obj', outdir => 'reports',
                          cflags => '-O0 -finstrument-functions', ldflags => '-no-pie',
                          additionnalObjects => "$work/cyg_record.o" });
my ($run, $rod) = ChainRun::run_sample(\%node, $work, 'sample');
my $t = $rod->{totals};
print "tests: $t->{correct} correct, $t->{incorrect} incorrect, $t->{empty} empty\n";
my @tsf = $run->{studio}->files($run->{node}, 'TSF');
my ($tdf) = $run->{studio}->files($run->{node}, 'TDF');
my ($program) = $run->{studio}->files($run->{node}, 'EXE');
print 'static traces: ', join(' ', map { basename($_) } @tsf), "\n";
print 'dynamic trace: ', ($tdf ? basename($tdf) : 'none'), "\n";
exit 1 unless @tsf && $tdf && $program;
my $failed = system($^X, "$trace_dir/compare-trace.pl", $program, $ENV{CYG_RECORD}, $tdf, @tsf) != 0;
$failed = 1 if system('tdfdump', '-quiet', '-check', @tsf, $tdf) != 0;
exit($failed ? 1 : 0);
