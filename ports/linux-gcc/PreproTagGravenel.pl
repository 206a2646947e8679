#!/usr/bin/perl
# PreproTagGravenel.pl <environment file> <item name>: tags the system-test
# script of a system-testing script node. The script compiler of the node's
# language (dvspreproC, or dvspreproCPP when $TDP_LANGUAGE is CPP) reads the
# script ($FILENAME) with its interface files (@DVS_INTERFACE_FILES) and,
# with -SPVGEN, writes the scenario description <script base>.spg in the
# node's directory, where the studio reads it (noted SPG in the studio
# log). Exit status 0 when the description was written.
use strict;
use warnings;
use File::Basename qw(basename dirname);
use File::Spec;
use FindBin;
use lib "$FindBin::RealBin/lib/perl";
use DvPort::Node;

my $node = DvPort::Node->start('PreproTagGravenel.pl');
my $script = $node->value('FILENAME');
$node->fail('no system-test script given ($FILENAME)') if $script eq '';
$node->fail("the system-test script $script does not exist") unless -f $script;
my @interfaces = map { File::Spec->rel2abs($_) } $node->list('DVS_INTERFACE_FILES');
$node->fail('no interface file given (@DVS_INTERFACE_FILES)') unless @interfaces;
my $language = $node->value('TDP_LANGUAGE') eq 'CPP' ? 'CPP' : 'C';
my $spg = (basename($script) =~ s/\.[^.]*\z//r) . '.spg';
# A description left by an earlier tagging must not pass for this one's.
unlink $spg;
my @command = ($node->tool($language eq 'CPP' ? 'dvspreproCPP' : 'dvspreproC'), $script, join(',', @interfaces),
               File::Spec->catfile($node->directory('INTDIR'), 'tag'), '-SPVGEN');
push @command, "-STUDIO_LOG=" . $node->value('LOGFILENAME') if $node->value('LOGFILENAME') ne '';
push @command, '-INCL=' . join(',', dirname(File::Spec->rel2abs($script)), $node->list('INCLUDE_DIR_LIST'));
push @command, map { "-DEFINE=$_" } $node->list('GENERATION_CONDITION');
$node->note("tagging the system-test script $script");
my $status = $node->run(@command);
$node->fail("the script compiler ended with status $status")
  if $status != 0 && !($status == 3 && $node->number('CONTONWARN'));
$node->fail("the script compiler wrote no scenario description $spg") unless -f $spg;
$node->finish;
