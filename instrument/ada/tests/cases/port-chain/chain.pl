#!/usr/bin/perl
# The Ada component-testing nodes of samples/ada-coverage and
# samples/ada-cistern run as the studio runs them, with code coverage on: Source.pl instruments each source through
# dravoada, UnitTesting.pl builds the harness with the instrumented units and
# the port's coverage runtime, runs it and has dravocov write the report.
# The same harness and the original sources are then built with gcov's
# coverage and run; the report's procedures and statement blocks must agree
# with what gcov counted. Prints the verdicts and both sides' figures.
use strict;
use warnings;
use Cwd qw(getcwd);
use File::Copy qw(copy);
use File::Path qw(make_path);
use JSON::PP;
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl";
use SampleRun;
use DvPort::CovReport qw(read_rates);

for my $tool ('gnatmake', 'gcov', 'gnatchop') {
  if (system("which $tool >/dev/null 2>&1") != 0) { print "$tool not available\n"; exit 77; }
}
$ENV{DRAVO_SUPPRESS_COPYRIGHT} = 1;
my $work = getcwd();
my @failures;
my %rate;

sub agree {
  my ($label, $hits, $total) = @_;
  my $ours = $rate{$label} or return push @failures, "dravocov reports no $label (" . join(', ', sort keys %rate) . ")";
  printf "%s: dravocov %d/%d, gcov %d/%d\n", lc $label, $ours->[2], $ours->[3], $hits, $total;
  push @failures, "$label: dravocov $ours->[2]/$ours->[3], gcov $hits/$total"
    unless $ours->[2] == $hits && $ours->[3] == $total;
}

# One sample's node: its folder, node name, script, sources, the body whose
# coverage is compared, and the declarations of the stubbed units.
sub chain {
  my ($folder, $name, $script, $sources, $body, @stubbed) = @_;
  print "== samples/$folder\n";
  my $sample = "$ENV{DV_SOURCE_DIR}/samples/$folder";
  my $dir = "$work/$folder";
  make_path($dir);
  my $log = '';
  my $run = SampleRun::run(
    studio => SampleRun::studio($ENV{DV_STAGE}, console => sub { $log .= join '', @_ }),
    sample => $sample, project => "$dir/project", name => $name, script => $script, sources => $sources,
    settings => { sourceLanguage => 'ADA', executionFlag => 0x3F | 0x200, intdir => 'obj', outdir => 'reports',
                  dvc_instr_functions => 1, dvc_instr_blocks => 1, dvc_instr_calls => 1, dvc_instr_conditions => 1 });
  unless ($run->{ok}) {
    print "the chain stopped:\n$log";
    exit 1;
  }
  my $studio = $run->{studio};
  my ($rio) = $studio->files($run->{node}, 'RIO');
  my ($tdc) = $studio->files($run->{node}, 'TDC');
  my ($report) = $studio->files($run->{node}, 'COV');
  my ($fdc) = grep { /\Q$body\E\.fdc$/ } $studio->files($run->{node}, 'FDC');
  die "no results, description, coverage report or $body.fdc registered\n$log" unless $rio && $tdc && $report && $fdc;
  system($^X, "$ENV{DV_SOURCE_DIR}/scripts/ada/tests/check-rio.pl", $tdc, $rio) == 0 or exit 1;

  # ---- the same harness with the original sources, under gcov ----

  my $gcov = "$dir/gcov";
  make_path($gcov);
  copy($_, $gcov) or die "$_: $!\n" for glob("$dir/project/obj/ada/*.ad[bs]"), map { "$sample/$_" } @$sources, @stubbed;
  # The harness's main procedure, named after the node's intermediate file "T<name>".
  my $main = "t$name.adb";
  my $out = `cd $gcov && gnatmake -q -f -gnat95 $main -aI$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/ada -cargs -fprofile-arcs -ftest-coverage -largs -fprofile-arcs 2>&1`;
  die "gnatmake of the gcov build failed:\n$out" if $? != 0;
  (my $program = $main) =~ s/\.adb$//;
  system("cd $gcov && ./$program >/dev/null 2>&1");
  my $json = `cd $gcov && gcov --json-format --stdout $body 2>/dev/null`;
  my ($file) = grep { $_->{file} eq $body } @{decode_json($json)->{files}};
  die "gcov gave nothing for $body\n" unless $file;
  my %count = map { $_->{line_number} => $_->{count} } @{$file->{lines}};

  %rate = map { $_->[0] => $_ } read_rates($report);
  my @functions = grep { $_->{name} !~ /___elab/ } @{$file->{functions}};
  agree('Functions', scalar(grep { $_->{execution_count} > 0 } @functions), scalar @functions);

  # A block is reached when gcov counted the first line after its opening line
  # that holds a statement (lines of keywords are counted for the decisions).
  open my $fh, '<', "$sample/$body" or die;
  my @source = <$fh>;
  close $fh;
  my $keyword = qr/^\s*(?:when\b|else\b|elsif\b|exception\b|begin\b|end\b|loop\b|declare\b)/i;
  my ($blocks, $reached) = (0, 0);
  open $fh, '<', $fdc or die "$fdc: $!\n";
  while (<$fh>) {
    last if /^\@RIK/;
    my ($first, $last) = /^BL \d+ simple "[^"]*" \S+ (\d+) (\d+)$/ or next;
    my ($line) = grep { exists $count{$_} && $source[$_ - 1] !~ $keyword } $first + 1 .. $last;
    ($line) = grep { exists $count{$_} } $first .. $last unless defined $line;
    die "no counted line for the block at $first\n" unless defined $line;
    $blocks++;
    $reached++ if $count{$line} > 0;
  }
  close $fh;
  agree('Statement blocks', $reached, $blocks);
  print "$_\n" for map { s{ \S*/}{ }r } grep { /no Ada report generator|coverage report/ } split /\n/, $log;
}

chain('ada-coverage', 'tally', 'tally_test.ptu', ['tally.ads', 'tally.adb'], 'tally.adb');
chain('ada-cistern', 'cistern', 'cistern_test.ptu', ['cistern.ads', 'cistern.adb'], 'cistern.adb', 'gauge.ads');
if (@failures) {
  print "FAILED: $_\n" for @failures;
  exit 1;
}
