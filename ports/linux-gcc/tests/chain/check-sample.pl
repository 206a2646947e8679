#!/usr/bin/perl
# End to end on a sample (samples/queue unless named): the component-testing
# node of its C module runs as the studio runs it (environment files, the
# port's TestScript.pl, Source.pl and UnitTesting.pl), with code coverage
# and with gcc's own coverage in the same build, so that one run of the test
# program leaves both traces.
# Prints the verdict of every test from the report data, the coverage rates
# of the module next to what gcov counted for the same run, and the checks
# that the sample's planted fault makes fail. Exits 1 when the chain stops,
# when gcov disagrees or when the fault is not caught by exactly its checks.
#
#   check-sample.pl C|CPP SCRIPT [SAMPLE MODULE]     (in an empty work folder)
#
# SAMPLE is a folder of samples/, MODULE the base name of its C source.
use strict;
use warnings;
use Cwd qw(getcwd);
use File::Spec;
use JSON::PP;
use FindBin;
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl", $FindBin::Bin;
use SampleRun;
use ChainRun;
use DvPort::CovReport qw(read_rates);
use DvPort::Rod qw(failed_checks);

my ($language, $script, $sample_name, $module) = @ARGV;
die "usage: check-sample.pl C|CPP SCRIPT [SAMPLE MODULE]\n" unless defined $script;
$sample_name //= 'queue';
$module //= 'queue';
my $sample = "$ENV{DV_SOURCE_DIR}/samples/$sample_name";
my $work = getcwd();
$ENV{DRAVO_SUPPRESS_COPYRIGHT} = 1;
my @failures;

my %node = (sample => $sample, name => $module, script => $script, sources => ["$module.c"],
            settings => { sourceLanguage => $language, executionFlag => 0x3F | 0x200, intdir => 'obj',
                          outdir => 'reports', dvc_instr_functions => 2, dvc_instr_blocks => 3,
                          cflags => '-O0 --coverage', cppFlags => '-O0 --coverage', ldflags => '--coverage' });

sub run_sample {
  my ($project, $fault) = @_;
  return ChainRun::run_sample(\%node, $work, $project, fault => $fault);
}

my ($run, $rod) = run_sample('sample');
print "$_->{service}/$_->{test}: $_->{verdict}\n" for @{$rod->{tests}};
my $t = $rod->{totals};
print "tests: $t->{correct} correct, $t->{incorrect} incorrect, $t->{empty} empty\n";
my @baseline = failed_checks($rod);
print "failed checks: @baseline\n";
# The report names the port as the machine the test ran on.
my ($ro) = $run->{studio}->files($run->{node}, 'RO ');
open my $rh, '<', $ro or die "no test report was registered\n";
while (<$rh>) {
  next unless /^\*+(Target machine)\s*:\s*(\S+)/;
  print "$1: $2\n";
  last;
}
close $rh;

# ---- coverage: dravocov's rates against gcov's counts of the same run ----

my ($report) = $run->{studio}->files($run->{node}, 'COV');
my ($fdc) = grep { /\Q$module\E\.fdc$/ } $run->{studio}->files($run->{node}, 'FDC');
die "no coverage report was registered\n" unless $report && $fdc;
my %rate = map { $_->[0] => $_ } read_rates($report);
my $objdir = "$work/sample/obj";
my $json = `gcov --json-format --stdout -o '$objdir' '$objdir/$module.gcda' 2>/dev/null`;
my ($file) = grep { $_->{file} =~ m{(?:^|/)\Q$module\E\.c$} } @{decode_json($json)->{files}};
die "gcov gave nothing for $module.c\n" unless $file;
my %count = map { $_->{line_number} => $_->{count} } @{$file->{lines}};
open my $fh, '<', "$work/sample/$module.c" or die;
my @source = <$fh>;
close $fh;

sub agree {
  my ($label, $hits, $total) = @_;
  my $ours = $rate{$label} or return push @failures, "dravocov reports no $label";
  printf "%s: %s%% (%d/%d), gcov %d/%d\n", lc $label, $ours->[1], $ours->[2], $ours->[3], $hits, $total;
  push @failures, "$label: dravocov $ours->[2]/$ours->[3], gcov $hits/$total"
    unless $ours->[2] == $hits && $ours->[3] == $total;
}

my @functions = @{$file->{functions}};
agree('Functions', scalar(grep { $_->{execution_count} > 0 } @functions), scalar @functions);
# A statement block is reached when gcov counted its first line that holds
# code; a loop body's range starts on the loop's own line, which counts the
# tests of the loop, so its first line after that one is taken.
my ($blocks, $reached) = (0, 0);
open $fh, '<', $fdc or die "$fdc: $!\n";
while (<$fh>) {
  my ($label, $first, $last) = /^BL \d+ simple "[^"]*" (\S+) (\d+) (\d+)$/ or next;
  $first++ if $label =~ m{/(?:for|while)$} && $first < $last && $source[$first - 1] =~ /\b(?:for|while)\b/;
  my ($line) = grep { exists $count{$_} } $first .. $last;
  die "no counted line for the block $label at $first\n" unless defined $line;
  $blocks++;
  $reached++ if $count{$line} > 0;
}
close $fh;
agree('Statement blocks', $reached, $blocks);

# ---- the planted fault: exactly its checks fail, beside those failing already ----

my $fault = SampleRun::read_fault($sample);
my (undef, $planted) = run_sample('planted', $fault);
my %before = map { $_ => 1 } @baseline;
my @new = grep { !$before{$_} } failed_checks($planted);
print "planted fault: @new\n";
push @failures, "the planted fault should fail @{$fault->{fails}}" unless "@new" eq "@{$fault->{fails}}";

if (@failures) {
  print "FAILED: $_\n" for @failures;
  exit 1;
}
exit 0;
