#!/usr/bin/perl
# Hexorin.pl <environment file> <item name>: the build and the run of an
# object-testing node of the linux-gcc port. The node's children have done
# stages p and c (TestScript.pl compiled the object-test scripts and their
# harness, Source.pl the C++ sources, both through the compiler driver with
# the contracts of the node's directives files); this script does the
# node's own stages:
#
#   t  the runtime object: TDPBatchCC.pl with the object-test runtime and
#      the probe runtime of the analyses selected for C sources;
#   l  the test program ($TESTPROGRAM_ABS) linked from @OBJECTS and the
#      runtime, through the port's compiler driver when an analysis is on;
#   e  the test program run in the node's directory, its dynamic trace
#      ($TDFFILE) noted in the studio log;
#   r  the report document ($XRDFILE) of the symbol files (@OTSFILES) and
#      the trace, by dvoreport.
#
# Exit status 0 when every selected stage completed, whatever the verdicts
# of the tests; 1 when a stage could not be done.
use strict;
use warnings;
use File::Basename qw(basename dirname);
use File::Path qw(make_path);
use File::Spec;
use FindBin;
use lib "$FindBin::RealBin/lib/perl";
use DvPort::Node;
use DvPort::Perl qw(assign);

# The environment file also serves the report generator as its report header.
my $environment = @ARGV ? File::Spec->rel2abs($ARGV[0]) : '';
my $node = DvPort::Node->start('Hexorin.pl');
my $intdir = $node->directory('INTDIR');
my $runtime = File::Spec->catfile($intdir, 'TP.' . $node->object_extension);
my $base = $node->file_name($node->value('NAME') || $node->item);
my $program = $node->value('TESTPROGRAM_ABS');
$program = $node->value('TESTPROGRAM') if $program eq '';
$program = File::Spec->catfile($intdir, $base) if $program eq '';
$program = File::Spec->rel2abs($program);
my $tdf = result_file('TDFFILE', 'tdf');
my @analyses = $node->analysis_options;

build_runtime() if $node->stage('t');
link_program() if $node->stage('l');
run_program() if $node->stage('e');
report() if $node->stage('r');
$node->finish;

# A result file of the node: the setting, else <OUTDIR>/<node>.EXT.
sub result_file {
  my ($setting, $extension) = @_;
  my $file = $node->value($setting);
  $file = File::Spec->catfile($node->directory('OUTDIR'), "$base.$extension") if $file eq '';
  return File::Spec->rel2abs($file);
}

sub build_runtime {
  my $settings = File::Spec->catfile($intdir, 'env_tdp.pl');
  open my $fh, '>', $settings or $node->fail("cannot write $settings: $!");
  print $fh "# Runtime of an object test: the object-test runtime and the probes' runtime.\n",
    assign(INIFILE => $node->value('INIFILE') || 'tp.ini'), assign(OBJEXT => $node->object_extension),
    assign(NAME => basename($program)), assign(DVOMODE => 1), assign(TDP_LANGUAGE => 'CPP'),
    map({ assign($_ => $node->number($_)) } qw(DVCMODE DVC_INFORMATION DVPMODE DVQMODE DVL_CLOCK_KIND DVTMODE)),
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
  my @native = ($node->compiler('CPP'), '-o', $program, @objects, $node->words('LDFLAGS'), $node->words('LIBRARIES'));
  unlink $program;
  $node->note("linking the test program $program");
  my $status = @analyses
    ? $node->run({ DVL_NO_TDP_COMPILE => 'ON', DVL_SHARED_TDP => $runtime, DVL_TMP_DIR => $intdir },
                 $node->driver, @analyses, '--', @native)
    : $node->run(@native, $runtime);
  $node->fail("the link ended with status $status") if $status != 0;
  $node->produced(EXE => $program);
}

sub run_program {
  $node->fail("no test program $program: build the node first") unless -f $program && -x _;
  make_path(dirname($tdf));
  unlink $tdf;
  $node->note("running the test program $program");
  # The harness names the trace its script compiler was given; the node's wins.
  my $status = $node->run({ DVO_TDF_NAME => $tdf }, $program, $node->words('ARGUMENTS'));
  # A program that stops early still leaves the trace of what it ran.
  $node->warning("the test program ended with status $status") if $status != 0;
  return $node->error("the test program wrote no trace ($tdf)") unless -f $tdf;
  $node->produced(TDF => $tdf);
}

sub report {
  my @symbols = grep { -f } map { File::Spec->rel2abs($_) } $node->list('OTSFILES');
  $node->fail('no symbol files (@OTSFILES): compile the test scripts first') unless @symbols;
  $node->fail("no trace $tdf: run the test first") unless -f $tdf;
  my $xrd = result_file('XRDFILE', 'xrd');
  make_path(dirname($xrd));
  $node->note("writing the object-test report $xrd");
  my $status = $node->run({ KOLV_STUDIO_HEADER_FILE => $ENV{KOLV_STUDIO_HEADER_FILE} // $environment },
                          $node->tool('dvoreport'), '-ots', @symbols, '-tdf', $tdf, '-xrd', $xrd);
  return $node->error("the report generator ended with status $status") if $status != 0;
  $node->produced(XRD => $xrd);
}
