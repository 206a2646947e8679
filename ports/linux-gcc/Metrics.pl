#!/usr/bin/perl
# Metrics.pl <environment file> [<item name>]: the static metrics of one
# source file ($FILENAME), run by the studio's metrics manager once for each
# file with the environment of the node the file belongs to, plus:
#
#   $METDIR        the directory the metrics files go to (the current one when unset)
#   $FILENAME      the source file, absolute
#   $LOGFILENAME2  the log where each metrics file is noted as "MET <path>"
#
# A C source is preprocessed by the port's compiler (gcc -E with the node's
# flags, generation conditions and include directories) into a private
# folder, then measured by cmeter1, restricted to the source itself (the
# functions of the headers it includes are left out); an Ada source is
# measured by adameter with a link file of its folder and the node's include
# directories. The tools write the metrics files (<METDIR>/<file>.met) and
# the MET lines themselves. Exit status 0 when the file was measured, 1 with
# a message otherwise (no tool for the language, a preprocessing or a
# measuring failure).
use strict;
use warnings;
use File::Basename qw(basename dirname);
use File::Spec;
use File::Temp qw(tempdir);
use FindBin;
use lib "$FindBin::RealBin/lib/perl";
use DvPort::Node;

# The metrics manager passes the environment file alone.
push @ARGV, 'Metrics' if @ARGV == 1;
my $node = DvPort::Node->start('Metrics.pl');
my $source = $node->value('FILENAME');
$node->fail('no source file given ($FILENAME)') if $source eq '';
$source = File::Spec->rel2abs($source);
$node->fail("the source file $source does not exist") unless -f $source;
my $metdir = $node->directory('METDIR');
my $log = $node->value('LOGFILENAME2');
my @log = $log eq '' ? () : ('-STUDIO_LOG=' . File::Spec->rel2abs($log));
my $work = tempdir('kolvane-metrics-XXXXXX', TMPDIR => 1, CLEANUP => 1);

if ($source =~ /\.(?:ad[abs]|ada)\z/i) {
  measure_ada();
} elsif ($source =~ /\.[ch]\z/) {
  measure_c();
} else {
  $node->fail("no metrics tool for the source file $source (C: .c, .h; Ada: .ads, .adb, .ada)");
}
$node->finish;

sub measure_c {
  my $preprocessed = File::Spec->catfile($work, basename($source) . '.i');
  my @compile = ($node->compiler('C'), '-E', $node->compile_options('C', dirname($source)));
  # A header is preprocessed as a C source of its own.
  push @compile, '-x', 'c' if $source =~ /\.h\z/;
  $node->note("preprocessing $source");
  my $status = $node->run(@compile, $source, '-o', $preprocessed);
  $node->fail("the preprocessor ended with status $status") if $status != 0;
  $node->note("measuring $source");
  $status = $node->run($node->tool('cmeter1'), $preprocessed, "-METRICS=$metdir", "-RESTRICT_METRICS=$source", @log);
  $node->fail("cmeter1 ended with status $status") if $status != 0;
}

sub measure_ada {
  my $link = File::Spec->catfile($work, 'units.alk');
  my @folders = (dirname($source), map { File::Spec->rel2abs($_) } $node->list('INCLUDE_DIR_LIST'));
  my $status = $node->run($node->tool('dravoalk'), '-s', $link, @folders);
  $node->fail("dravoalk ended with status $status") if $status != 0;
  $node->note("measuring $source");
  $status = $node->run($node->tool('adameter'), $source, "-ADALINK=$link", "-OUTPUT_DIR=$metdir", @log);
  # adameter ends with 3 when it only warned.
  $node->fail("adameter ended with status $status") if $status != 0 && $status != 3;
}
