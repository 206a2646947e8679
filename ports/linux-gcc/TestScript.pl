#!/usr/bin/perl
# TestScript.pl <environment file> <item name>: the build of a component-test
# script node of the linux-gcc port. Stage p compiles the script ($FILENAME)
# into a test harness and its test description with the script compiler of
# the node's language; stage c compiles the harness into an object. Every
# file made is noted in the studio log. Exit status 0 when the stages ran.
#
# Under an object-testing node a script (.otd, .otc, .stb, .dcl) is compiled
# by dvoprepro into its harness (in the intermediate directory), its
# directives file ($OTIFILE), its symbol and static trace files (in the
# node's directory, beside the script's own); stage c compiles
# the harness of a driver script through the port's compiler driver with
# the contracts of every script of the node (its own $OTIFILE and
# @OTIFILES). A contract script (.otc) has no harness to compile.
#
# Under a system-testing node ($DVSMODE) the node is a virtual tester of a
# system-test script (.pts): stage p compiles the script with dvspreproC,
# or dvspreproCPP when $TDP_LANGUAGE is CPP, and the interface files
# @DVS_INTERFACE_FILES into <INTDIR>/<tester> (.c or .cc, its .tdc and
# static trace); stage c compiles the tester into <INTDIR>/<tester>.o with
# the agent link switched on. Gravenel.pl links and deploys it.
use strict;
use warnings;
use File::Basename qw(basename dirname);
use File::Path qw(make_path);
use File::Spec;
use FindBin;
use lib "$FindBin::RealBin/lib/perl";
use DvPort::Node;

my $node = DvPort::Node->start('TestScript.pl');
my $script = $node->value('FILENAME');
$node->fail('no test script given ($FILENAME)') if $script eq '';
my $script_dir = dirname(File::Spec->rel2abs($script));
ada_test_script() if $node->value('TDP_LANGUAGE') =~ /\AADA(?:83|95)?\z/i;
virtual_tester() if $node->number('DVSMODE') && $script =~ /\.pts\z/i;
my $language = $node->value('TDP_LANGUAGE') eq 'CPP' ? 'CPP' : 'C';
my $files = $node->test_files($language);
object_test_script() if $node->object_test && $script =~ /\.(?:otd|otc|stb|dcl)\z/i;

if ($node->stage('p')) {
  $node->fail("the test script $script does not exist") unless -f $script;
  my @command = ($node->tool($language eq 'CPP' ? 'dravopreproCPP' : 'dravopreproC'), $script, $files->{harness},
                 $node->directory('INTDIR'));
  push @command, "-STUDIO_LOG=" . $node->value('LOGFILENAME') if $node->value('LOGFILENAME') ne '';
  push @command, map { "-INCL=$_" } $script_dir, $node->list('INCLUDE_DIR_LIST');
  push @command, map { "-DEFINE=$_" } $node->list('GENERATION_CONDITION');
  # The selection the user made in the studio, when there is one.
  push @command, '-FAMILY=' . join(',', $node->list('VT_FAM_SELECTION')) if $node->list('VT_FAM_SELECTION');
  # The selected cases are services, or single tests written "service.test".
  my @cases = $node->list('VT_ITEM_SELECTION');
  my @services = grep { !/\./ } @cases;
  for my $service (map { (split /\./, $_, 2)[0] } grep { /\./ } @cases) {
    push @services, $service unless grep { $_ eq $service } @services;
  }
  my @tests = map { (split /\./, $_, 2)[1] } grep { /\./ } @cases;
  push @command, '-SERVICE=' . join(',', @services) if @services;
  push @command, '-TEST=' . join(',', @tests) if @tests;
  my @options = $node->number('DVU_IS_OPTION') ? $node->words('DVU_OPTIONS') : ();
  # The report names this port as the target machine, unless the node names one.
  push @command, '-TARGET=' . $node->ini('NAME', 'linux-gcc') unless grep { /^[-\/](?:TARGET|CIBLE)=/i } @options;
  # The bases of a database test are SQLite files: the compiler reads their schema.
  push @command, '-DBMS=sqlite'
    if (grep { /^[-\/](?:LANGUAGE|LANGAGE)=CSQL\z/i } @options) && !grep { /^[-\/](?:DBMS|SGBD)=/i } @options;
  # The port's standard definitions, so that system headers read as gcc
  # reads them, unless the node names its own or has nothing analysed.
  my $std_define = File::Spec->catfile($node->port, 'ana', 'dvu.def');
  push @command, "-STD_DEFINE=$std_define"
    if -f $std_define && !grep { /^[-\/](?:STD_DEFINE|DEFINE_STD|NOANALY[SZ]E)\b/i } @options;
  push @command, @options;
  $node->note("compiling the test script $script");
  my $status = $node->run(@command);
  # 3: warnings only, accepted unless the node says to stop on them.
  if ($status != 0 && !($status == 3 && $node->number('CONTONWARN'))) {
    $node->fail("the script compiler ended with status $status");
  }
}

if ($node->stage('c')) {
  $node->fail("no test harness $files->{harness}: the script was not compiled") unless -f $files->{harness};
  my @command = ($node->compiler($language), '-c', $files->{harness},
                 $node->compile_options($language, $script_dir, File::Spec->catdir($node->port, 'lib')),
                 '-o', $files->{object});
  $node->note("compiling the test harness $files->{harness}");
  my $status = $node->run(@command);
  $node->fail("the compiler ended with status $status") if $status != 0;
  $node->produced(OBJ => $files->{object});
}

$node->finish;

# A virtual tester of a system-test script (see the head of this file).
sub virtual_tester {
  my $language = $node->value('TDP_LANGUAGE') eq 'CPP' ? 'CPP' : 'C';
  my $root = File::Spec->catfile($node->directory('INTDIR'), $node->file_name($node->item));
  my $source = $root . ($language eq 'CPP' ? '.cc' : '.c');
  if ($node->stage('p')) {
    $node->fail("the test script $script does not exist") unless -f $script;
    my @interfaces = map { File::Spec->rel2abs($_) } $node->list('DVS_INTERFACE_FILES');
    $node->fail('no interface file given (@DVS_INTERFACE_FILES)') unless @interfaces;
    my @command = ($node->tool($language eq 'CPP' ? 'dvspreproCPP' : 'dvspreproC'), $script, join(',', @interfaces),
                   $root);
    push @command, "-STUDIO_LOG=" . $node->value('LOGFILENAME') if $node->value('LOGFILENAME') ne '';
    push @command, '-INCL=' . join(',', $script_dir, $node->list('INCLUDE_DIR_LIST'));
    push @command, map { "-DEFINE=$_" } $node->list('GENERATION_CONDITION');
    push @command, '-FAMILY=' . join(',', $node->list('VT_FAM_SELECTION')) if $node->list('VT_FAM_SELECTION');
    push @command, '-SCN=' . join(',', $node->list('VT_ITEM_SELECTION')) if $node->list('VT_ITEM_SELECTION');
    push @command, $node->words('DVS_ADD_OPTIONS');
    $node->note("compiling the virtual tester ", $node->item, " of $script");
    my $status = $node->run(@command);
    $node->fail("the script compiler ended with status $status")
      if $status != 0 && !($status == 3 && $node->number('CONTONWARN'));
  }
  if ($node->stage('c')) {
    $node->fail("no tester source $source: the script was not compiled") unless -f $source;
    # The tester always talks to its agent: rendezvous and messages between
    # testers go through it.
    my @command = ($node->compiler($language), '-c', $source, '-DDVS_DYNFLW=1',
                   $node->compile_options($language, $script_dir, File::Spec->catdir($node->port, 'lib')),
                   '-o', "$root." . $node->object_extension);
    $node->note("compiling the virtual tester $source");
    my $status = $node->run(@command);
    $node->fail("the compiler ended with status $status") if $status != 0;
    $node->produced(OBJ => "$root." . $node->object_extension);
  }
  $node->finish;
}

# An Ada script: stage p writes the link file of the units beside the script
# and in the include directories (dravoalk), then compiles the script with
# dravopreproADA into <root>.ada, the stub-variables package and stub bodies
# beside it, and its description; stage c splits them into one file a unit
# (dravochop) in <INTDIR>/ada, which gnatmake
# builds at link time (UnitTesting.pl).
sub ada_test_script {
  my $files = $node->test_files('C');
  my $harness = "$files->{root}.ada";
  my $intdir = $node->directory('INTDIR');
  my $link = File::Spec->catfile($intdir, 'units.alk');
  if ($node->stage('p')) {
    $node->fail("the test script $script does not exist") unless -f $script;
    make_path($intdir);
    my $status = $node->run($node->tool('dravoalk'), '-s', $link, $script_dir, $node->list('INCLUDE_DIR_LIST'));
    $node->fail("the link file builder ended with status $status") if $status != 0;
    my @command = ($node->tool('dravopreproADA'), $script, $harness, $intdir, "-ADALINK=$link",
                   '-STANDARD=' . File::Spec->catfile($node->port, 'ana', 'ada95.alk'));
    push @command, "-STUDIO_LOG=" . $node->value('LOGFILENAME') if $node->value('LOGFILENAME') ne '';
    push @command, '-FAMILY=' . join(',', $node->list('VT_FAM_SELECTION')) if $node->list('VT_FAM_SELECTION');
    my @options = $node->number('DVU_IS_OPTION') ? $node->words('DVU_OPTIONS') : ();
    push @command, '-TARGET=' . $node->ini('NAME', 'linux-gcc') unless grep { /^[-\/](?:TARGET|CIBLE)=/i } @options;
    push @command, @options;
    $node->note("compiling the Ada test script $script");
    $status = $node->run(@command);
    if ($status != 0 && !($status == 3 && $node->number('CONTONWARN'))) {
      $node->fail("the script compiler ended with status $status");
    }
  }
  if ($node->stage('c')) {
    $node->fail("no test harness $harness: the script was not compiled") unless -f $harness;
    my $units = File::Spec->catdir($intdir, 'ada');
    make_path($units);
    $node->note("splitting the test harness $harness into units");
    # The stub-variables package and the stub bodies are written beside the harness.
    (my $root = $harness) =~ s/\.ada\z//;
    my @files = ($harness, map { "$root$_.ada" } qw(_var_simule _var_simule_B _fct_simule));
    my $status = $node->run($node->tool('dravochop'), '-w', @files, $units);
    $node->fail("the harness splitter ended with status $status") if $status != 0;
  }
  $node->finish;
}

sub object_test_script {
  my $intdir = $node->directory('INTDIR');
  my $path = File::Spec->rel2abs($script);
  (my $base = basename($script)) =~ s/\./_/g;
  my $harness = File::Spec->catfile($intdir, "$base.cpp");
  my $object = File::Spec->catfile($intdir, "$base." . $node->object_extension);
  my $oti = File::Spec->rel2abs($node->value('OTIFILE') ne '' ? $node->value('OTIFILE') : "$intdir/$base.oti");
  my $tdf = File::Spec->rel2abs($node->value('TDFFILE') ne '' ? $node->value('TDFFILE') : "$intdir/$base.tdf");
  if ($node->stage('p')) {
    $node->fail("the test script $script does not exist") unless -f $path;
    make_path(dirname($oti));
    my @command = ($node->tool('dvoprepro'), $path, '-G', 'C++', '-O', $harness, '-OTI', $oti, '-TDF', $tdf);
    push @command, '-E', $node->number('DVO_PREPRO_MAX_ERRORS') if $node->number('DVO_PREPRO_MAX_ERRORS') > 0;
    push @command, '-NODLINE' if $node->number('DVO_PREPRO_NODLINE');
    push @command, '-STUDIO_LOG', File::Spec->rel2abs($node->value('LOGFILENAME')) if $node->value('LOGFILENAME') ne '';
    $node->note("compiling the object-test script $script");
    my $status = $node->run(@command);
    $node->fail("the object-test compiler ended with status $status") if $status != 0;
  }
  if ($node->stage('c') && $script !~ /\.otc\z/i) {
    $node->fail("no test harness $harness: the script was not compiled") unless -f $harness;
    my @native = ($node->compiler('CPP'), '-c', $harness,
                  $node->compile_options('CPP', $script_dir, File::Spec->catdir($node->port, 'lib')), '-o', $object);
    $node->note("instrumenting and compiling the test harness $harness");
    my $status = $node->run({ DVL_TMP_DIR => $intdir }, $node->driver, $node->contract_options($oti), '--', @native);
    $node->fail("the compiler driver ended with status $status") if $status != 0;
    $node->produced(OBJ => $object);
  }
  $node->finish;
}
