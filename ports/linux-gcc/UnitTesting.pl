#!/usr/bin/perl
# UnitTesting.pl <environment file> <item name>: the build and the run of a
# component-testing node of the linux-gcc port. The node's children have
# done stages p and c (TestScript.pl compiled the script and its harness,
# Source.pl the sources); this script does the node's own stages:
#
#   t  the runtime object: TDPBatchCC.pl with the harness runtime of the
#      node's language and the probe runtime of the analyses selected;
#   l  the test program ($TESTPROGRAM_ABS) linked from @OBJECTS and the
#      runtime, through the port's compiler driver when an analysis is on;
#   e  the test program run in the node's directory, its results (.rio),
#      coverage trace ($DVC_TIO_NAME), dynamic trace ($DVT_TDF_NAME) and
#      profiling results ($DVP_TMF_NAME, $DVQ_TZF_NAME) noted in the studio log;
#   r  the test report (.ro) and report data (.rod) by dravopostpro (the
#      report data by dravopostproada for an Ada node), the report document
#      (.xrd) of the report data by dvw2xrd when it is installed, and the
#      coverage report by dravocov when coverage is on and it is installed.
#
# Exit status 0 when every selected stage completed, whatever the verdicts
# of the tests; 1 when a stage could not be done.
use strict;
use warnings;
use File::Basename qw(basename dirname);
use File::Path qw(make_path);
use File::Spec;
use Text::ParseWords qw(shellwords);
use FindBin;
use lib "$FindBin::RealBin/lib/perl";
use DvPort::Node;
use DvPort::CodeReview qw(review_on review_link);
use DvPort::Perl qw(assign);
use DvPort::Rod qw(read_rod);

# The environment file also serves the report converter as its report header.
my $environment = @ARGV ? File::Spec->rel2abs($ARGV[0]) : '';
my $node = DvPort::Node->start('UnitTesting.pl');
my $language = $node->value('TDP_LANGUAGE') eq 'CPP' ? 'CPP' : 'C';
my $script = $node->value('UNITTESTING_TESTSCRIPTNAME');
$node->fail('the node has no active test script ($UNITTESTING_TESTSCRIPTNAME)') if $script eq '';
# The node's name made a file name names what the environment leaves unnamed.
my $base = $node->file_name($node->value('NAME') || $node->item);
ada_unit_testing() if $node->value('TDP_LANGUAGE') =~ /\AADA(?:83|95)?\z/i;
my $files = $node->test_files($language);
my $intdir = $node->directory('INTDIR');
my $runtime = File::Spec->catfile($intdir, 'TP.' . $node->object_extension);
my $program = $node->value('TESTPROGRAM_ABS');
$program = $node->value('TESTPROGRAM') if $program eq '';
$program = File::Spec->catfile($intdir, $base) if $program eq '';
$program = File::Spec->rel2abs($program);
my @analyses = $node->analysis_options;
# A database test (its description names the DBMS) links the port's
# database client and its libraries.
my $database = $language eq 'C' && database_test($files->{tdc});

build_runtime() if $node->stage('t');
# The code review links the object files its sources' reviews wrote.
review_link($node, $base, $node->list('XOB')) if $node->stage('l') && review_on($node);
link_program() if $node->stage('l');
run_program() if $node->stage('e');
report($files, 'dravopostpro') if $node->stage('r');
$node->finish;

sub build_runtime {
  my $settings = File::Spec->catfile($intdir, 'env_tdp.pl');
  open my $fh, '>', $settings or $node->fail("cannot write $settings: $!");
  print $fh "# Runtime of a component test: the harness runtime and the probes' runtime.\n",
    assign(INIFILE => $node->value('INIFILE') || 'tp.ini'), assign(OBJEXT => $node->object_extension),
    assign(NAME => basename($program)), assign(DVUMODE => 1), assign(DVUSGBD => $database ? 1 : 0),
    assign(TDP_LANGUAGE => $language),
    map({ assign($_ => $node->number($_)) } qw(DVCMODE DVC_INFORMATION DVKMODE DVPMODE DVQMODE DVL_CLOCK_KIND DVTMODE)),
    assign(CFLAGS => $node->value('CFLAGS')), "1;\n";
  close $fh or $node->fail("cannot write $settings: $!");
  unlink $runtime;
  $node->note("building the runtime of the port");
  my $status = $node->run({ DVL_SHARED_TDP => $runtime }, $^X, File::Spec->catfile($node->port, 'TDPBatchCC.pl'),
                          $settings);
  $node->fail("the runtime build ended with status $status") if $status != 0;
  unlink $settings;
}

sub link_program {
  my @objects = $node->list('OBJECTS');
  $node->fail('nothing to link: the node has no objects (@OBJECTS)') unless @objects;
  for (@objects, $runtime) { $node->fail("$_ is missing: build the node's children and stage t first") unless -f $_ }
  my @native = ($node->compiler($language), '-o', $program, @objects, $node->words('LDFLAGS'),
                $node->words('LIBRARIES'));
  my @database = $database ? shellwords($node->ini('TDP_SGBD_LIBS', '')) : ();
  unlink $program;
  $node->note("linking the test program $program");
  my $status = @analyses
    ? $node->run({ DVL_NO_TDP_COMPILE => 'ON', DVL_SHARED_TDP => $runtime, DVL_TMP_DIR => $intdir },
                 $node->driver, @analyses, '--', @native, @database)
    : $node->run(@native, $runtime, @database);
  $node->fail("the link ended with status $status") if $status != 0;
  $node->produced(EXE => $program);
}

sub run_program {
  $node->fail("no test program $program: build the node first") unless -f $program && -x _;
  my $trace = coverage_trace();
  my $tdf = dynamic_trace();
  my $tmf = profiling_results('DVPMODE', 'DVP_TMF_NAME', 'tmf');
  my $tzf = profiling_results('DVQMODE', 'DVQ_TZF_NAME', 'tzf');
  unlink grep { defined } $files->{rio}, $trace, $tdf, $tmf, $tzf;
  $node->note("running the test program $program");
  my %env = defined $trace ? (DVC_TIO_NAME => $trace) : ();
  # The runtime writes time stamps and thread records unless they are turned off.
  %env = (%env, DVT_TDF_NAME => $tdf, map { $_ => $node->value($_) eq '0' ? 0 : 1 } qw(DVT_TIMESTAMP DVT_THREAD_INFO))
    if defined $tdf;
  # The profiling results name the node's unit; the runtime names the test after the program.
  %env = (%env, DVL_NODE_NAME => $node->item) if defined $tmf || defined $tzf;
  $env{DVP_TMF_NAME} = $tmf if defined $tmf;
  $env{DVQ_TZF_NAME} = $tzf if defined $tzf;
  my $status = $node->run(\%env, $program, $node->words('ARGUMENTS'));
  # A program that stops early still leaves the results of what it ran.
  $node->warning("the test program ended with status $status") if $status != 0;
  $node->error("the test program wrote no results ($files->{rio})") unless -f $files->{rio};
  $node->produced(RIO => $files->{rio}) if -f $files->{rio};
  $node->produced(TIO => $trace) if defined $trace && -f $trace;
  $node->produced(TDF => $tdf) if defined $tdf && -f $tdf;
  $node->produced(TMF => $tmf) if defined $tmf && -f $tmf;
  $node->produced(TZF => $tzf) if defined $tzf && -f $tzf;
}

# The memory-profiling (.tmf) or performance-profiling (.tzf) results of the
# run, when that analysis is on: the setting's name, else <OUTDIR>/<base>.EXT.
sub profiling_results {
  my ($switch, $setting, $extension) = @_;
  return undef unless $node->number($switch);
  my $file = $node->value($setting);
  $file = File::Spec->catfile($node->directory('OUTDIR'), "$base.$extension") if $file eq '';
  $file = File::Spec->rel2abs($file);
  make_path(dirname($file));
  return $file;
}

# The dynamic trace of the run, when runtime tracing is on.
sub dynamic_trace {
  return undef unless $node->number('DVTMODE');
  my $tdf = $node->value('DVT_TDF_NAME');
  $tdf = File::Spec->catfile($node->directory('OUTDIR'), "$base.tdf") if $tdf eq '';
  $tdf = File::Spec->rel2abs($tdf);
  make_path(dirname($tdf));
  return $tdf;
}

# The coverage trace of the run, when coverage is on.
sub coverage_trace {
  return undef unless $node->number('DVCMODE');
  my $trace = $node->value('DVC_TIO_NAME');
  $trace = File::Spec->catfile($node->directory('OUTDIR'), "$base.tio") if $trace eq '';
  $trace = File::Spec->rel2abs($trace);
  make_path(dirname($trace));
  return $trace;
}

# True when the test description declares a database test (an E20 record).
sub database_test {
  my ($tdc) = @_;
  open my $fh, '<', $tdc or return 0;
  while (<$fh>) {
    return 1 if /^E20 /;
  }
  return 0;
}

# The reports of the node's test: the report generator of the language
# (dravopostpro writes the test report and its data, dravopostproada the
# data only), then the report document and the coverage report.
sub report {
  my ($files, $generator) = @_;
  my $outdir = $node->directory('OUTDIR');
  my $name = File::Spec->catfile($outdir, $base);
  $node->fail("no test description $files->{tdc}: compile the test script first") unless -f $files->{tdc};
  $node->fail("no results $files->{rio}: run the test first") unless -f $files->{rio};
  my @command = ($node->tool($generator), $files->{root}, $name);
  push @command, '-STUDIO_LOG=' . $node->value('LOGFILENAME') if $node->value('LOGFILENAME') ne '';
  push @command, $node->words('DVU_REPORT_OPTIONS') if $node->number('DVU_IS_REPORT_OPTION');
  my $ada = $generator eq 'dravopostproada';
  $node->note($ada ? "writing the report data $name.rod" : "writing the test report $name.ro");
  unlink "$name.ro", "$name.rod";
  my $status = $node->run($ada ? {} : { DRAVO_OPTION_RO => 1 }, @command);
  my $rod = -f "$name.rod" ? eval { read_rod("$name.rod") } : undef;
  # 3: warnings, among them failed tests. A program that stopped during a
  # test is a fatal error of the report generator, yet its report is whole.
  if ($status == 0 || $status == 3 || ($rod && defined $rod->{stopped})) {
    summary($rod) if $rod;
  } else {
    $node->error("the report generator ended with status $status");
  }
  report_document($name) if -f "$name.rod";
  coverage_report($name) if $node->number('DVCMODE');
}

# The report document (.xrd) of the report data; dvw2xrd notes it in the
# studio log itself.
sub report_document {
  my ($name) = @_;
  return $node->note('report document: dvw2xrd is not installed') unless $node->has_tool('dvw2xrd');
  my $rod = File::Spec->rel2abs("$name.rod");
  my @command = ($node->tool('dvw2xrd'), $rod);
  push @command, '-l' . $node->value('LOGFILENAME') if $node->value('LOGFILENAME') ne '';
  $node->note("writing the report document $name.xrd");
  my $status = $node->run({ KOLV_STUDIO_HEADER_FILE => $ENV{KOLV_STUDIO_HEADER_FILE} // $environment }, @command);
  # The test report stands without its document: a converter that fails is a warning.
  $node->warning("the report converter ended with status $status") if $status != 0;
}

sub summary {
  my ($rod) = @_;
  my $t = $rod->{totals};
  $node->note(sprintf('%d test(s) correct, %d incorrect, %d empty', $t->{correct} // 0, $t->{incorrect} // 0,
                      $t->{empty} // 0)) if %$t;
  $node->warning("the test program stopped in test $rod->{stopped}") if defined $rod->{stopped};
}

sub coverage_report {
  my ($name) = @_;
  my $trace = coverage_trace();
  my @descriptions = grep { -f } $node->list('FDCFILES');
  return $node->note('coverage report: dravocov is not installed') unless $node->has_tool('dravocov');
  return $node->warning('no coverage description (@FDCFILES): nothing was instrumented') unless @descriptions;
  return $node->warning("no coverage trace $trace") unless -f $trace;
  my $report = "${name}_coverage.txt";
  $node->note("writing the coverage report $report");
  my $status = $node->run($node->tool('dravocov'), @descriptions, $trace, "-OUTPUT=$report");
  return $node->error("the coverage report generator ended with status $status") if $status != 0;
  $node->produced(COV => $report);
}

# An Ada node: the runtime (the port's lib/ada) is compiled with the
# harness, so stage t has nothing to do; stage l builds the test program
# with gnatmake from the harness's units (<INTDIR>/ada, split by
# TestScript.pl), the instrumented units when coverage is on
# (<INTDIR>/ada_cov, written by Source.pl, found before the sources) and the
# units of the link file; stage e runs it, the coverage trace going to
# $DVC_TIO_NAME; stage r has dravopostproada write the report data, then
# the report document and, with coverage, the coverage report as for C.
sub ada_unit_testing {
  my $files = $node->test_files('C');
  my $intdir = $node->directory('INTDIR');
  my $program = $node->value('TESTPROGRAM_ABS');
  $program = $node->value('TESTPROGRAM') if $program eq '';
  $program = File::Spec->catfile($intdir, $node->file_name($node->value('NAME') || $node->item)) if $program eq '';
  $program = File::Spec->rel2abs($program);
  if ($node->stage('l')) {
    my $units = File::Spec->catdir($intdir, 'ada');
    my $main = File::Spec->catfile($units, ada_unit_file(basename($files->{root})));
    $node->fail("no harness unit $main: build the test script first") unless -f $main;
    my $objects = File::Spec->catdir($intdir, 'ada_obj');
    make_path($objects);
    my $covered = File::Spec->catdir($intdir, 'ada_cov');
    my @dirs = ($units, ($node->number('DVCMODE') && -d $covered ? ($covered) : ()),
                File::Spec->catdir($node->port, 'lib', 'ada'), link_file_dirs("$intdir/units.alk"));
    unlink $program;
    $node->note("building the test program $program");
    my $status = $node->run($node->ini('GNATMAKE', 'gnatmake'), '-q', '-gnat95', $main, map({ "-aI$_" } @dirs),
                            '-D', $objects, '-o', $program, $node->words('ADAFLAGS'));
    $node->fail("gnatmake ended with status $status") if $status != 0;
    $node->produced(EXE => $program);
  }
  if ($node->stage('e')) {
    $node->fail("no test program $program: build the node first") unless -f $program && -x _;
    my $trace = coverage_trace();
    unlink grep { defined } $files->{rio}, $trace;
    $node->note("running the test program $program");
    my $status = $node->run(defined $trace ? { DVC_TIO_NAME => $trace } : {}, $program, $node->words('ARGUMENTS'));
    $node->warning("the test program ended with status $status") if $status != 0;
    $node->error("the test program wrote no results ($files->{rio})") unless -f $files->{rio};
    $node->produced(RIO => $files->{rio}) if -f $files->{rio};
    $node->produced(TIO => $trace) if defined $trace && -f $trace;
  }
  if ($node->stage('r')) {
    if ($node->has_tool('dravopostproada')) {
      report($files, 'dravopostproada');
    } else {
      $node->note('test report: no Ada report generator is installed');
      coverage_report(File::Spec->catfile($node->directory('OUTDIR'), $base)) if $node->number('DVCMODE');
    }
  }
  $node->finish;
}

# The file gnat gives the main procedure of a harness: the harness's base
# name made an Ada identifier, in lower case, with ".adb".
sub ada_unit_file {
  my ($name) = @_;
  $name =~ s/\.[^.]*\z//;
  $name =~ s/[^A-Za-z0-9]+/_/g;
  $name =~ s/\A[^A-Za-z]+//;
  $name =~ s/_+\z//;
  return lc($name eq '' ? 'dravo' : $name) . '.adb';
}

# The directories of the units a link file names.
sub link_file_dirs {
  my ($link) = @_;
  open my $fh, '<', $link or return ();
  my (%seen, @dirs);
  while (<$fh>) {
    next unless /\A"([^"]+)"\s/;
    my $dir = dirname($1);
    push @dirs, $dir unless $seen{$dir}++;
  }
  close $fh;
  return @dirs;
}
