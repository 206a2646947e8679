#!/usr/bin/perl
# Runs the staged port's StartUnitTesting.pl on the Ada sample tally and
# compares its script with dravostartADA's own.
use strict;
use warnings;
use Cwd qw(getcwd);
use File::Copy qw(copy);
use File::Path qw(make_path);
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl";
use StudioNodes;
use StudioPerlGen;
use DvPort::Perl qw(assign);

my $work = getcwd();
my $dir = "$work/ada 'project'";
my $port = "$ENV{DV_STAGE}/targets/linux-gcc";
$ENV{DVUTGT} = $port;
make_path("$dir/src");
copy("$ENV{DV_SOURCE_DIR}/samples/ada-coverage/$_", "$dir/src/$_") or die "$_: $!\n" for qw(tally.ads tally.adb);
my $studio = StudioNodes->new(install => { home => $ENV{DV_STAGE}, bin => "$ENV{DV_STAGE}/bin",
                                           scripts => "$ENV{DV_STAGE}/lib/scripts" },
                              perl => $^X, targets => [$port]);
my $project = $studio->project(name => 'ada', directory => $dir);
my $config = $studio->configuration('Default', 'linux-gcc', sourceLanguage => 'ADA');
my $node = $studio->node($project, kind => 'unit_testing', name => 'tally test', config => $config);
my $log = "$dir/start.log";
sub slurp { my ($f) = @_; open my $in, '<', $f or return ''; local $/; my $t = <$in>; return $t; }
sub undated {
  my ($f) = @_;
  my $name = $f =~ s{.*/}{}r;
  return join '', map { s/\Q$name\E/<script>/gr } grep { !/^--%d DATE |^COMMENT generated ptu on |ADALINK/ } split /^/, slurp($f);
}

for my $tested ("$dir/src/tally.adb", 'Tally') {
  my $script = "$dir/tally test.ptu";
  unlink $script, $log;
  my $env = "$dir/environment_start.pl";
  open my $out, '>', $env or die;
  StudioPerlGen::generate_env($out, $node);
  print $out assign(LOGFILENAME2 => $log), assign(SCRIPTFILE => $script), assign(TESTEDFILE => $tested),
             "\@SERVICES=();\n", assign(OPTIONS => ' '), "\n1;\n";
  close $out or die;
  chdir "$dir/src" or die;
  my $pid = open(my $pipe, '-|') // die;
  if (!$pid) { open STDERR, '>&', \*STDOUT or die; exec $^X, "$port/StartUnitTesting.pl", $env, 'start' or exit 127 }
  my $output = do { local $/; <$pipe> } // '';
  close $pipe;
  my $status = $? >> 8;
  print "== ", ($tested =~ m{/} ? 'file' : 'unit name'), ": status $status\n";
  print grep { /^StartUnitTesting.pl: (?!generating)/ } split /^/, $output;
  print "log: PTU ", (slurp($log) =~ /^PTU .*tally test\.ptu$/m ? '<script>' : 'missing'), "\n";
  # By hand: the same link file of the source's folder.
  system("$ENV{DV_STAGE}/bin/dravoalk", '-s', "$work/units.alk", "$dir/src") == 0 or die "dravoalk\n";
  open my $saved, '>&', \*STDERR or die;
  open STDERR, '>', '/dev/null' or die;
  system("$ENV{DV_STAGE}/bin/dravostartADA", $tested, "$dir/by hand.ptu", "-ADALINK=$work/units.alk",
         "-STANDARD=$port/ana/ada95.alk");
  open STDERR, '>&', $saved or die;
  chdir $work or die;
  print "same script as dravostartADA: ", (undated($script) eq undated("$dir/by hand.ptu") ? 'yes' : 'no'), "\n";
}
