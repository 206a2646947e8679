#!/usr/bin/perl
# Writes the environment files of the start components for the samples and
# runs the staged port's start scripts on them; prints the statuses, the log
# lines and how the scripts compare with the template generators' own.
use strict;
use warnings;
use Cwd qw(getcwd);
use File::Copy qw(copy);
use File::Path qw(make_path);
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl";
use StudioNodes;
use StudioPerlGen;
use DvPort::Perl qw(assign quote_list);

my $work = getcwd();
$ENV{DVUTGT} = $ENV{DVLTGT} = "$ENV{DV_STAGE}/targets/linux-gcc";
my $dir = "$work/project 'q' \$one";
my $samples = "$ENV{DV_SOURCE_DIR}/samples";
my $port = "$ENV{DV_STAGE}/targets/linux-gcc";
make_path("$dir/src", "$dir/api");
copy("$samples/heating/$_", "$dir/src/$_") or die "$_: $!\n" for qw(heating.c heating.h sensor.h);
copy("$samples/kettle/$_", "$dir/src/$_") or die "$_: $!\n" for qw(kettle.h kettle.cpp);
copy("$samples/fifo/$_", "$dir/src/$_") or die "$_: $!\n" for qw(fifo.h fifo.cpp);

my $studio = StudioNodes->new(install => { home => $ENV{DV_STAGE}, bin => "$ENV{DV_STAGE}/bin",
                                           scripts => "$ENV{DV_STAGE}/lib/scripts" },
                              perl => $^X, targets => [$port]);
my $project = $studio->project(name => 'started', directory => $dir);
my $c = $studio->configuration('Default', 'linux-gcc', sourceLanguage => 'C');
my $cpp = $studio->configuration('Default', 'linux-gcc', sourceLanguage => 'CPP');
my $unit = $studio->node($project, kind => 'unit_testing', name => 'heating test', config => $c);
my $object = $studio->node($project, kind => 'unit_testing', name => 'kettle test', config => $cpp);
my $log = "$dir/start component.log";

sub clean { my ($t) = @_; $t =~ s/\Q$dir\E/<project>/g; $t =~ s/\Q$work\E/<work>/g; return $t; }
sub slurp { my ($f) = @_; open my $in, '<', $f or return ''; local $/; my $t = <$in>; return $t; }
# A generated script without the date of its run, its own name made <script>.
sub undated {
  my ($f) = @_;
  my $name = $f =~ s{.*/}{}r;
  return join '', map { s/\Q$name\E/<script>/gr } grep { !/^--%d DATE / } split /^/, slurp($f);
}

# A template generator started by hand; it ends with 3 when it only warned.
sub generator {
  my ($tool, @args) = @_;
  open my $saved, '>&', \*STDERR or die;
  open STDERR, '>', '/dev/null' or die;
  my $status = system("$ENV{DV_STAGE}/bin/$tool", @args) >> 8;
  open STDERR, '>&', $saved or die;
  print "$tool by hand: status $status\n" unless $status == 0 || $status == 3;
}

# Runs a start script on the node's environment followed by the lines given.
sub start {
  my ($script, $node, @lines) = @_;
  my $env = "$dir/environment_start.pl";
  open my $out, '>', $env or die "$env: $!\n";
  StudioPerlGen::generate_env($out, $node);
  print $out assign(LOGFILENAME2 => $log), @lines, "\n1;\n";
  close $out or die;
  unlink $log;
  chdir $dir or die;
  # Started without a shell: the project's folder name has a "$".
  my $pid = open(my $pipe, '-|') // die "fork: $!\n";
  if (!$pid) {
    open STDERR, '>&', \*STDOUT or die;
    exec $^X, "$port/$script", $env, 'start for x' or exit 127;
  }
  my $output = do { local $/; <$pipe> } // '';
  close $pipe;
  my $status = $? >> 8;
  chdir $work or die;
  print "== $script: status $status\n";
  print clean($_) for grep { /^\Q$script\E: / } split /^/, $output;
  print "log: ", clean($_) for split /^/, slurp($log);
}

# C: the driver dravostartC, through the script and by hand.
start('StartUnitTesting.pl', $unit, assign(SCRIPTFILE => "$dir/heating test.ptu"),
      assign(TESTEDFILE => "$dir/src/heating.c"), "\@SERVICES=();\n", assign(OPTIONS => ' '));
chdir $dir or die;
generator('dravostartC', "$dir/src/heating.c", "$dir/by hand.ptu");
chdir $work or die;
print "same script as dravostartC: ", (undated("$dir/heating test.ptu") eq undated("$dir/by hand.ptu") ? 'yes' : 'no'), "\n";

# One service, the source inserted, and user options that try to break out:
# they reach the generator as two words, the second one a symbol-table name.
start('StartUnitTesting.pl', $unit, assign(SCRIPTFILE => "$dir/one.ptu"), assign(TESTEDFILE => "$dir/src/heating.c"),
      assign(TESTEDCOMPONENT => 'heat_decide'), "\@SERVICES=();\n",
      assign(OPTIONS => " -insert '-SYMBTAB=$work/sym; touch pwned'"));
print "services: ", join(' ', map { /^SERVICE (\S+)/ ? $1 : () } split /^/, slurp("$dir/one.ptu")), "\n";
print "symbol table named by the option: ", (-e "$work/sym; touch pwned.smb" ? 'yes' : 'no'), "\n";
print "no command ran: ", (-e "$dir/pwned" || -e "$work/pwned" ? 'no' : 'yes'), "\n";

# C++: dravostartCPP.
start('StartUnitTesting.pl', $object, assign(SCRIPTFILE => "$dir/fifo.ptu"), assign(TESTEDFILE => "$dir/src/fifo.cpp"),
      "\@SERVICES=();\n", assign(OPTIONS => ' '));
chdir $dir or die;
generator('dravostartCPP', "$dir/src/fifo.cpp", "$dir/fifo by hand.ptu");
chdir $work or die;
print "same script as dravostartCPP: ", (undated("$dir/fifo.ptu") eq undated("$dir/fifo by hand.ptu") ? 'yes' : 'no'), "\n";

# A failing generator: a missing tested file.
start('StartUnitTesting.pl', $unit, assign(SCRIPTFILE => "$dir/none.ptu"), assign(TESTEDFILE => "$dir/src/none.c"),
      assign(OPTIONS => ' '));

# Object tests of the kettle: one method chosen.
start('StartHexorin.pl', $object, '@TESTEDFILENAMES=' . quote_list(["$dir/src/kettle.h", "$dir/src/kettle.cpp"]) . ";\n",
      "\@CLASSES=();\n", '@METHODS=' . quote_list(['Kettle::fill 12']) . ";\n", "\@INSERTEDFILENAMES=();\n",
      assign(OTDNAME => "$dir/kettle test.otd"), assign(OTCNAME => "$dir/kettle test.otc"),
      assign(TESTCLASSPREFIX => 'Test'), assign(OPTIONS => ' -include=relative '));
print clean(slurp("$dir/kettle test.otd")), clean(slurp("$dir/kettle test.otc"));

# The message types of the system-test wizard, and a new script.
open my $h, '>', "$dir/api/messages.h" or die;
print $h "/* messages */\ntypedef struct {\n  int kind; /* ; */\n  int value;\n} Message;\ntypedef int Port;\n",
         "typedef void (*Handler)(int);\ntypedef char Name[16];\n";
close $h;
my $script = $studio->node($project, kind => 'unit_testing', name => 'bus', config => $c);
start('typedefsList.pl', $script, '@DVS_INTERFACE_FILES=' . quote_list(["$dir/api"]) . ";\n");
print clean(slurp("$dir/typedeftags"));
start('StartSystemTesting.pl', $script, assign(FILENAME => "$dir/bus.pts"), assign(LOGFILENAME => "$dir/node.log"),
      '@DVS_INTERFACE_FILES=' . quote_list(["$dir/api/messages.h"]) . ";\n", assign(GENERATENEWSCRIPT_TYPE => 'Message'),
      assign(GENERATENEWSCRIPT_APIBN => 'busapi'), assign(GENERATENEWSCRIPT_APIPATH => "$dir/api"),
      assign(GENERATENEWSCRIPT_WINSTANCE => 1));
print "node log: ", clean($_) for split /^/, slurp("$dir/node.log");
print clean(slurp("$dir/bus.pts"));
system('gcc', '-c', '-I', "$dir/api", "$dir/api/busapi.c", '-o', "$work/busapi.o") == 0 and print "the API compiles\n";

# The skeletons and the new script compile: dvoprepro reads the driver and
# the contract, dvspreproC tags the system-test script.
chdir $dir or die;
sub quiet_status {
  open my $out, '>&', \*STDOUT or die;
  open my $err, '>&', \*STDERR or die;
  open STDOUT, '>', '/dev/null' or die;
  open STDERR, '>', '/dev/null' or die;
  my $status = system(@_) >> 8;
  open STDOUT, '>&', $out or die;
  open STDERR, '>&', $err or die;
  return $status;
}
for my $s ('kettle test.otd', 'kettle test.otc') {
  print "dvoprepro $s: status ",
    quiet_status("$ENV{DV_STAGE}/bin/dvoprepro", $s, '-G', 'C++', '-O', "$work/h.cpp", '-OTI', "$work/h.oti",
                 '-TDF', "$work/h.tdf"), "\n";
}
print "dvspreproC bus.pts: status ",
  quiet_status("$ENV{DV_STAGE}/bin/dvspreproC", 'bus.pts', "$dir/api/messages.h,$dir/api/busapi.h", "$work/tag",
               '-SPVGEN', "-INCL=$dir,$dir/api"), "\n";
print "scenario description written: ", (-f "$dir/bus.spg" ? 'yes' : 'no'), "\n";
chdir $work or die;
