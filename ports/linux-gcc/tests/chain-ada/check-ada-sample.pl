#!/usr/bin/perl
# End to end on an Ada sample: its component-testing node runs as the
# studio runs it (the port's TestScript.pl, Source.pl and UnitTesting.pl:
# dravopreproADA, gnat, the test program, dravopostproada, dvw2xrd).
# Prints the verdict of every test from the report data, sets the verdict
# of every check in the report data beside the one that check-rio.pl reads
# from the test description and the results, and runs the sample again with
# its planted fault, whose checks, and only those, must then fail.
# Exits 1 when the chain stops, when a verdict differs or when the fault is
# not caught by exactly its checks.
#
#   check-ada-sample.pl SAMPLE NAME SCRIPT SOURCE...     (in an empty work folder)
use strict;
use warnings;
use Cwd qw(getcwd);
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl",
        "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/tests/chain";
use SampleRun;
use ChainRun;
use DvPort::Rod qw(failed_checks);

my ($sample_name, $name, $script, @sources) = @ARGV;
die "usage: check-ada-sample.pl SAMPLE NAME SCRIPT SOURCE...\n" unless @sources;
for my $tool ('gnatmake', 'gnatchop') {
  if (system("which $tool >/dev/null 2>&1") != 0) { print "$tool not available\n"; exit 1; }
}
my $sample = "$ENV{DV_SOURCE_DIR}/samples/$sample_name";
my $work = getcwd();
$ENV{DRAVO_SUPPRESS_COPYRIGHT} = 1;
my @failures;
my %node = (sample => $sample, name => $name, script => $script, sources => \@sources,
            settings => { sourceLanguage => 'ADA', executionFlag => 0x3F, intdir => 'obj', outdir => 'reports' });

my ($run, $rod) = ChainRun::run_sample(\%node, $work, 'sample');
print "$_->{service}/$_->{test}: $_->{verdict}\n" for @{$rod->{tests}};
my $t = $rod->{totals};
print "tests: $t->{correct} correct, $t->{incorrect} incorrect, $t->{empty} empty\n";
my @baseline = failed_checks($rod);
print "failed checks: @baseline\n";

# ---- every check of the report data against the reading of check-rio.pl ----

agree_with_perl($run, $rod, 'sample');

# ---- the planted fault: exactly its checks fail, beside those failing already ----

my $fault = SampleRun::read_fault($sample);
my ($planted_run, $planted) = ChainRun::run_sample(\%node, $work, 'planted', fault => $fault);
my %before = map { $_ => 1 } @baseline;
my @new = grep { !$before{$_} } failed_checks($planted);
print "planted fault: @new\n";
agree_with_perl($planted_run, $planted, 'planted');
push @failures, "the planted fault should fail @{$fault->{fails}}" unless "@new" eq "@{$fault->{fails}}";

if (@failures) {
  print "FAILED: $_\n" for @failures;
  exit 1;
}
exit 0;

# The verdict of every check in the report data of a run against
# check-rio.pl's reading of its description and results; the report
# document's failed tests against the report data's, when the report
# library's outline program is built.
sub agree_with_perl {
  my ($run, $rod, $label) = @_;
  my $studio = $run->{studio};
  my ($tdc) = $studio->files($run->{node}, 'TDC');
  my ($rio) = $studio->files($run->{node}, 'RIO');
  my ($rod_file) = $studio->files($run->{node}, 'ROD');
  my ($xrd) = $studio->files($run->{node}, 'XRD');
  return push @failures, "$label: no description, results, report data or document registered"
    unless $tdc && $rio && $rod_file && $xrd;
  my @perl = map { /^\s*(.*?)(?: \[[^\]]*\])? (PASS|FAIL) / ? "$1 $2" : () }
    grep { !/^checks:/ } `$^X "$ENV{DV_SOURCE_DIR}/scripts/ada/tests/check-rio.pl" "$tdc" "$rio"`;
  push @failures, "$label: check-rio.pl ended with status " . ($? >> 8) if $?;
  my @ours = rod_checks($rod_file);
  printf "%s: %d checks in the report data, %d read by check-rio.pl, %d passed\n", $label, scalar @ours,
    scalar @perl, scalar grep { / PASS$/ } @ours;
  push @failures, map { "$label: check-rio.pl only: $_" } missing(\@perl, \@ours);
  push @failures, map { "$label: report data only: $_" } missing(\@ours, \@perl);
  my $outline = "$ENV{DV_DEVBIN}/xrd-outline";
  return unless -x $outline;
  my $failed = 0;
  for (`"$outline" "$xrd"`) {
    $failed++ if /^\s*node Tests\|[^|]*\|([^|]*)\|/ && $1 ne 'ok';
  }
  my $incorrect = grep { $_->{verdict} eq 'INCORRECT' } @{$rod->{tests}};
  push @failures, "$label: the report document has $failed failed test(s), the report data $incorrect"
    if $? || $failed != $incorrect;
}

# The checks of a report data file as check-rio.pl names them: "<variable>
# PASS|FAIL" for a value, "stub <name> calls PASS|FAIL" for the calls of a
# stub, "stub <name> call <n> <parameter> PASS|FAIL" for a parameter.
sub rod_checks {
  my ($file) = @_;
  open my $fh, '<', $file or die "cannot read $file: $!\n";
  my (@checks, $what, $stub, $call);
  while (my $line = <$fh>) {
    chomp $line;
    last if $line eq 'DB';
    my ($code, $value) = $line =~ /\A([A-Z][A-Z0-9]) ?(.*)\z/ or next;
    if ($code eq 'NT') {
      ($stub, $call) = ();
    } elsif ($code eq 'MN') {
      ($stub) = $value =~ /\A(?:PROCEDURE|FUNCTION) ([^(\s]+)/;
      $stub //= $value;
      $call = undef;
      $what = "stub $stub calls";
    } elsif ($code eq 'MC') {
      $call = $value;
    } elsif ($code eq 'MP') {
      $what = "stub $stub call $call $value";
    } elsif ($code eq 'NV') {
      ($stub, $call) = ();
      $what = $value;
    } elsif ($code eq 'RV' && defined $what) {
      push @checks, "$what " . ($value eq 'CORRECT' ? 'PASS' : 'FAIL');
      $what = undef;
    }
  }
  close $fh;
  return @checks;
}

# The entries of the first list that the second lacks (counted).
sub missing {
  my ($a, $b) = @_;
  my (%count, @out);
  $count{$_}++ for @$b;
  for (@$a) {
    if ($count{$_}) { $count{$_}-- } else { push @out, $_ }
  }
  return @out;
}
