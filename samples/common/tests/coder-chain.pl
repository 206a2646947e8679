#!/usr/bin/perl
# The coder's component test (umtsmsg.ptu, C) run as the studio runs a
# component-testing node through the linux-gcc port, with code coverage and
# gcc's own coverage in the same build: prints every verdict, the coverage
# rates of the coder with gcov's count of the functions run, and the checks
# that the planted fault makes fail. Exits 1 when the chain stops, a test
# fails, gcov disagrees or the fault is not caught by exactly its checks.
# Run in an empty work folder.
use strict;
use warnings;
use Cwd qw(getcwd);
use JSON::PP;
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl";
use SampleRun;
use DvPort::CovReport qw(read_rates);
use DvPort::Rod qw(read_rod failed_checks);

my $sample = "$ENV{DV_SOURCE_DIR}/samples/common";
my $work = getcwd();
$ENV{DRAVO_SUPPRESS_COPYRIGHT} = 1;
my @failures;

my %node = (sample => $sample, name => 'umtsmsg', script => 'umtsmsg.ptu', sources => ['umtsmsg.c'],
            settings => { sourceLanguage => 'C', executionFlag => 0x3F | 0x200, intdir => 'obj',
                          outdir => 'reports', dvc_instr_functions => 2, dvc_instr_blocks => 3,
                          cflags => '-O0 --coverage', ldflags => '--coverage' });

sub run_sample {
  my ($project, $fault) = @_;
  open my $log, '>', "$project.log" or die "$project.log: $!\n";
  my $run = SampleRun::run(%node, studio => SampleRun::studio($ENV{DV_STAGE}, console => sub { print $log @_ }),
                           project => "$work/$project", fault => $fault);
  close $log;
  unless ($run->{ok}) {
    open my $in, '<', "$project.log" or die;
    print "the chain stopped:\n", <$in>;
    exit 1;
  }
  my ($rod) = $run->{studio}->files($run->{node}, 'ROD');
  return ($run, read_rod($rod));
}

my ($run, $rod) = run_sample('sample');
print "$_->{service}/$_->{test}: $_->{verdict}\n" for @{$rod->{tests}};
my $t = $rod->{totals};
print "tests: $t->{correct} correct, $t->{incorrect} incorrect, $t->{empty} empty\n";
push @failures, 'failed checks: ' . join(' ', failed_checks($rod)) if $t->{incorrect} || $t->{empty};

my ($report) = $run->{studio}->files($run->{node}, 'COV');
die "no coverage report was registered\n" unless $report;
for my $rate (read_rates($report)) {
  my ($label, $text, $hits, $total) = @$rate;
  printf "%s: %s%s\n", lc $label, $text, defined $total ? " ($hits/$total)" : '';
}
my %rate = map { $_->[0] => $_ } read_rates($report);
my $objdir = "$work/sample/obj";
my $json = `gcov --json-format --stdout -o '$objdir' '$objdir/umtsmsg.gcda' 2>/dev/null`;
my ($file) = grep { $_->{file} =~ m{(?:^|/)umtsmsg\.c$} } @{decode_json($json)->{files}};
die "gcov gave nothing for umtsmsg.c\n" unless $file;
my @functions = @{$file->{functions}};
my $run_functions = grep { $_->{execution_count} > 0 } @functions;
printf "gcov: %d/%d functions run\n", $run_functions, scalar @functions;
my $ours = $rate{Functions} // [];
push @failures, "functions: dravocov @{$ours}[2,3], gcov $run_functions/" . scalar @functions
  unless ($ours->[2] // -1) == $run_functions && ($ours->[3] // -1) == @functions;

my $fault = SampleRun::read_fault($sample);
my (undef, $planted) = run_sample('planted', $fault);
my @caught = failed_checks($planted);
print "planted fault: @caught\n";
push @failures, "the planted fault should fail @{$fault->{fails}}" unless "@caught" eq "@{$fault->{fails}}";

if (@failures) {
  print "FAILED: $_\n" for @failures;
  exit 1;
}
exit 0;
