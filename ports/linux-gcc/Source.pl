#!/usr/bin/perl
# Source.pl <environment file> <item name>: the build of a source node of the
# linux-gcc port. Stage c compiles the source ($FILENAME) into an object in
# the intermediate directory: through the port's compiler driver, which
# instruments it, when the node is instrumented ($CODE_INSERTION) and a
# runtime analysis is on; with the native compiler otherwise. The object,
# the coverage description and the static trace are noted in the studio log. Exit status 0 when
# the stage ran (or was not selected). A C++ source of an object-testing node
# always goes through the driver with the node's contracts (@OTIFILES): the
# classes they change must be alike in every file that holds them.
use strict;
use warnings;
use File::Basename qw(basename dirname);
use File::Spec;
use FindBin;
use lib "$FindBin::RealBin/lib/perl";
use DvPort::Node;
use DvPort::CodeReview qw(review_on review_source);

my $node = DvPort::Node->start('Source.pl');
my $source = $node->value('FILENAME');
$node->fail('no source file given ($FILENAME)') if $source eq '';

# An Ada source is compiled by gnatmake with the harness (UnitTesting.pl);
# here gnat checks its syntax and, with coverage on, dravoada instruments it.
if ($source =~ /\.ad[abs]\z/i) {
  if ($node->stage('c')) {
    $node->fail("the source file $source does not exist") unless -f $source;
    $node->note("checking the Ada source $source");
    my $status = $node->run($node->ini('GNATGCC', 'gcc'), '-c', '-gnat95', '-gnats', $source);
    $node->fail("gnat ended with status $status") if $status != 0;
    ada_coverage($source) if $node->value('CODE_INSERTION') ne '0' && $node->number('DVCMODE');
  }
  $node->finish;
}

if ($node->stage('c')) {
  $node->fail("the source file $source does not exist") unless -f $source;
  my $language = $node->source_language($source);
  my $intdir = $node->directory('INTDIR');
  (my $base = basename($source)) =~ s/\.[^.]*\z//;
  my $object = File::Spec->catfile($intdir, "$base." . $node->object_extension);
  my $fdc = File::Spec->catfile($intdir, "$base.fdc");
  my @native = ($node->compiler($language), '-c', $source,
                $node->compile_options($language, dirname(File::Spec->rel2abs($source))), '-o', $object);
  my @analyses = $node->value('CODE_INSERTION') eq '0' ? () : $node->analysis_options;
  my @contracts = $language eq 'CPP' && $node->object_test ? $node->contract_options : ();
  # Tracing and profiling write the static trace beside the object.
  my $tsf = File::Spec->catfile($intdir, "$base.tsf");
  my @static = grep({ /^-(?:TRACE|MEMPRO|PERFPRO)/ } @analyses) ? ("-TSFDIR=$intdir") : ();
  my @command = @analyses ? ($node->driver, @analyses, @contracts, "-FDCDIR=$intdir", @static, '--', @native)
              : @contracts ? ($node->driver, @contracts, '--', @native)
              : @native;
  # A description left by an earlier build would be merged with the new one.
  unlink $fdc if @analyses;
  unlink $tsf if @static;
  $node->note(@analyses || @contracts ? "instrumenting and compiling $source" : "compiling $source");
  my $status = $node->run({ DVL_TMP_DIR => $intdir }, @command);
  $node->fail(($analyses[0] || $contracts[0] ? 'the compiler driver' : 'the compiler') . " ended with status $status")
    if $status != 0;
  $node->produced(OBJ => $object);
  $node->produced(FDC => $fdc) if @analyses && -f $fdc;
  $node->produced(TSF => $tsf) if @static && -f $tsf;
  # The code review, when the node's build steps include it.
  review_source($node, $source) if review_on($node);
}

$node->finish;

# The coverage of an Ada source: dravoada writes its instrumented copy and
# its description (<INTDIR>/<file>.fdc, noted FDC), gnatchop splits the copy
# into units in <INTDIR>/ada_cov, which UnitTesting.pl builds in place of the
# source. The units are found through the link file TestScript.pl wrote
# (<INTDIR>/units.alk), else through one of the source's own folder.
sub ada_coverage {
  my ($source) = @_;
  my $intdir = $node->directory('INTDIR');
  my $units = File::Spec->catdir($intdir, 'ada_cov');
  mkdir $units unless -d $units;
  my $file = basename($source);
  my $fdc = File::Spec->catfile($intdir, "$file.fdc");
  my $copy = File::Spec->catfile($intdir, "$file.cov");
  my $link = File::Spec->catfile($intdir, 'units.alk');
  unless (-f $link) {
    $link = File::Spec->catfile($intdir, 'source.alk');
    my $status = $node->run($node->tool('dravoalk'), '-s', $link, dirname(File::Spec->rel2abs($source)));
    $node->fail("dravoalk ended with status $status") if $status != 0;
  }
  my @options = ada_coverage_options();
  push @options, '-ADA83' if $node->value('TDP_LANGUAGE') =~ /\AADA83\z/i;
  unlink $fdc, $copy;
  $node->note("instrumenting $source");
  my $status = $node->run($node->tool('dravoada'), $source, $copy, "-LINK=$link", "-FDCNAME=$fdc", @options);
  $node->fail("dravoada ended with status $status") if $status != 0;
  # A unit without any branch of the levels asked (a package declaration, say) is built as it is.
  $copy = $source unless -f $copy;
  $status = $node->run($node->ini('GNATCHOP', 'gnatchop'), '-q', '-w', $copy, $units);
  $node->fail("gnatchop ended with status $status") if $status != 0;
  unlink $copy unless $copy eq $source;
  $node->produced(FDC => $fdc) if -f $fdc;
}

# The levels of the node's coverage as dravoada options: those the C driver
# takes, the information mode made an instrumentation mode.
sub ada_coverage_options {
  my %mode = ('-COMPACT' => '-INSTRUMENTATION=INLINE', '-COUNT' => '-INSTRUMENTATION=COUNT');
  my @options;
  for ($node->analysis_options) {
    if (/\A-(?:PROC|CALL|BLOCK|COND)\b/) { push @options, $_ }
    elsif ($mode{$_}) { push @options, $mode{$_} }
  }
  return @options;
}
