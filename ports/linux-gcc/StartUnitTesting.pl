#!/usr/bin/perl
# StartUnitTesting.pl <environment file> <item name>: the first component-test
# script of a tested source, run by the studio's test wizards. Besides the
# environment of the component-testing node, the environment file gives:
#
#   $TESTEDFILE        the source under test (Ada: its file or its unit name)
#   $SCRIPTFILE        the .ptu script to write
#   $TESTEDCOMPONENT   the function under test (one service only), or unset
#   @SERVICES          the functions under test (the tags chosen), may be empty
#   @INTEGRATEDFILES   files integrated in the test (expert mode)
#   @SIMULATEDFILES    files stubbed by the test (expert mode)
#   $OPTIONS           " -insert" when the source is included in the script,
#                      then the user's own generator options
#   $LOGFILENAME2      the log where the script is noted "PTU <path>"
#
# The template generator of the language writes the script: dravostartC for
# C, dravostartCPP for C++ ($TDP_LANGUAGE CPP or a C++ source), dravostartADA
# for Ada, with a link file of the source's folder (of the project's folders
# holding Ada sources when the unit is named) and of the node's include
# folders, and the port's predefined environment. The node's include folders
# and generation conditions reach the C and C++ generators as -INCL and
# -DEFINE. Programs are started without a shell, with the user's options as
# words. Exit status 0 when the script was written.
use strict;
use warnings;
use File::Basename qw(dirname);
use File::Spec;
use File::Temp qw(tempdir);
use FindBin;
use lib "$FindBin::RealBin/lib/perl";
use DvPort::Node;

my $node = DvPort::Node->start('StartUnitTesting.pl');
my $tested = $node->value('TESTEDFILE');
my $script = $node->value('SCRIPTFILE');
my $log = $node->value('LOGFILENAME2');
$node->fail('no tested file given ($TESTEDFILE)') if $tested eq '';
$node->fail('no script file given ($SCRIPTFILE)') if $script eq '';
$script = File::Spec->rel2abs($script);

my @options = $node->words('OPTIONS');
my $insert = grep { $_ eq '-insert' } @options;
@options = grep { $_ ne '-insert' } @options;
my @services = $node->list('SERVICES');
my $component = $node->value('TESTEDCOMPONENT');
$component = $services[0] if $component eq '' && @services == 1;

my @command;
my $language = language();
if ($language eq 'ADA') {
  $node->fail('dravostartADA is not installed') unless $node->has_tool('dravostartADA');
  my $work = tempdir('kolvane-start-XXXXXX', TMPDIR => 1, CLEANUP => 1);
  my $link = File::Spec->catfile($work, 'units.alk');
  my @own = -f $tested ? (dirname(File::Spec->rel2abs($tested))) : ada_folders(File::Spec->rel2abs('.'), 3);
  my @folders = grep { -d } (@own, map { File::Spec->rel2abs($_) } $node->list('INCLUDE_DIR_LIST'),
                             map { dirname(File::Spec->rel2abs($_)) } $node->list('INTEGRATEDFILES'),
                             $node->list('SIMULATEDFILES'));
  my $status = $node->run($node->tool('dravoalk'), '-s', $link, @folders);
  $node->fail("dravoalk ended with status $status") if $status != 0;
  # The predefined environment of the language the node names.
  my $standard = File::Spec->catfile($node->port, 'ana', uc $node->value('TDP_LANGUAGE') eq 'ADA83' ? 'ada83.alk' : 'ada95.alk');
  @command = ($node->tool('dravostartADA'), $tested, $script, "-ADALINK=$link", "-STANDARD=$standard");
} else {
  $tested = File::Spec->rel2abs($tested);
  $node->fail("the tested file $tested does not exist") unless -f $tested;
  @command = ($node->tool($language eq 'CPP' ? 'dravostartCPP' : 'dravostartC'), $tested, $script);
  my @incl = map { File::Spec->rel2abs($_) } $node->list('INCLUDE_DIR_LIST');
  push @command, '-INCL=' . join(',', @incl) if @incl;
  my @defines = $node->list('GENERATION_CONDITION');
  push @command, '-DEFINE=' . join(',', @defines) if @defines;
}
my @integrated = map { File::Spec->rel2abs($_) } $node->list('INTEGRATEDFILES');
my @simulated = map { File::Spec->rel2abs($_) } $node->list('SIMULATEDFILES');
push @command, '-INTEGRATE=' . join(',', @integrated) if @integrated;
push @command, '-SIMULATE=' . join(',', @simulated) if @simulated;
push @command, '-INSERT' if $insert;
push @command, "-SERVICE=$component" if $component ne '';
push @command, '-STUDIO_LOG=' . File::Spec->rel2abs($log) if $log ne '';
push @command, @options;

$node->note("generating $script");
my $status = $node->run(@command);
# A generator ends with 3 when it only warned.
$node->fail("the template generator ended with status $status") if $status != 0 && $status != 3;
$node->fail("the template generator wrote no script $script") unless -f $script;
note_script() if $log ne '';
$node->finish;

# The language of the node, else of the tested file.
sub language {
  my $declared = uc $node->value('TDP_LANGUAGE');
  return 'ADA' if $declared =~ /\AADA/ || $tested =~ /\.(?:ad[abs]|ada)\z/i || ($tested !~ m{[/.]} && $declared eq '');
  return 'CPP' if $declared eq 'CPP' || $node->source_language($tested) eq 'CPP';
  return 'C';
}

# The folders under a folder (itself included, down to a depth) that hold Ada sources.
sub ada_folders {
  my ($folder, $depth) = @_;
  opendir my $dir, $folder or return ();
  my @entries = grep { !/\A\./ } readdir $dir;
  closedir $dir;
  my @found = (grep { /\.(?:ad[abs]|ada)\z/i && -f "$folder/$_" } @entries) ? ($folder) : ();
  push @found, map { ada_folders("$folder/$_", $depth - 1) } grep { -d "$folder/$_" && !-l "$folder/$_" } @entries
    if $depth > 0;
  return @found;
}

# The generators note their script in the studio log; one that did not gets its line here.
sub note_script {
  my $noted = 0;
  if (open my $in, '<', $log) {
    while (my $line = <$in>) { $noted = 1 if $line =~ /^PTU .*\Q$script\E$/ }
    close $in;
  }
  return if $noted;
  open my $out, '>>', $log or $node->fail("cannot write the log $log: $!");
  print $out "PTU $script\n";
  close $out or $node->fail("cannot write the log $log: $!");
}
