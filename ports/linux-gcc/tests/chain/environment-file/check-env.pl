#!/usr/bin/perl
# The environment file the demo and the chain tests hand to the port's
# scripts, as the studio writes it. First, values full of quotes,
# backslashes, blanks, "$", "@" and would-be commands in every statement
# form: Perl must read each back unchanged, run none of them, and every line
# must have one of the statement forms. Then a table of settings and the
# lines they must give.
use strict;
use warnings;
use Cwd qw(getcwd);
use File::Path qw(make_path);
use JSON::PP;
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl";
use StudioNodes;
use StudioPerlGen;

my $work = getcwd();
my @failures;
# Would-be commands for every quoting mistake: shell, Perl interpolation,
# a broken literal.
my $evil = q{$(touch canary1) `touch canary2` '; system('touch canary3'); ' @{[ system 'touch canary4' ]} \\};
my $odd = qq{a 'b' "c" \\d \\' \$e \@f $evil};

# A port directory whose path is as odd as the values.
my $ports = "$work/ports 'p' \"q\" \\r \$s \@t";
make_path("$ports/linux-gcc");
system('cp', '-R', "$ENV{DV_STAGE}/targets/linux-gcc/.", "$ports/linux-gcc") == 0 or die "cannot copy the port\n";

my $studio = StudioNodes->new(install => { home => "/opt/$odd", bin => "/opt/$odd/bin", scripts => "/opt/$odd/s",
                                           user => "user $odd" },
                              perl => $^X, targets => ["$ports/linux-gcc"]);
my $project = $studio->project(name => "project $odd", directory => "$work/project $odd");
my $config = $studio->configuration("conf $odd", 'linux-gcc', cflags => "-DX $odd", arguments => "args $odd",
  ldflags => "ld $odd", ge_incdir => ["inc $odd", "second \\,"], tcflags => q{A, B\,C , 'q' \\},
  envVariables => { "K'1" => "v $odd", 'K2' => '$(touch canary5)' },
  dvc_selective_functions_list => ["f'", 'g\\'], intdir => "int $odd", outdir => "out $odd");
my $test = $studio->node($project, kind => 'unit_testing', name => "test $odd", config => $config);
my $script = $studio->node($test, kind => 'test_script', name => "script $odd", file => "script $odd.ptu",
                           selected_cases => ["case $odd"], selected_families => ['fam\'']);
my $source = $studio->node($test, kind => 'source', name => "source $odd", file => "src $odd.c");
$source->{outputs}{OBJ} = ["$work/project $odd/obj $odd.o"];

my %want = (
  CONFIGURATION => "conf $odd", NAME => "test $odd", PROJECT_NAME => "project $odd",
  PROJECT_PATH => "$work/project $odd", USERNAME => "user $odd", DRAVOHOME => "/opt/$odd",
  SCRIPTDIR => "/opt/$odd/s/", TARGETDIR => "$ports/linux-gcc", LP_TARGETDIR => "$ports/linux-gcc",
  CFLAGS => "-DX $odd", ARGUMENTS => "args $odd", LDFLAGS => "ld $odd", INTDIR => "int $odd",
  OUTDIR => "out $odd", INCLUDE_DIR_LIST => ["inc $odd", "second \\,"],
  GENERATION_CONDITION => ['A', 'B,C', q{'q' \\}], OBJECTS => ["$work/project $odd/obj $odd.o"],
  DVC_SELECTIVE_FUNCTIONS_LIST => ["f'", 'g\\'], 'ENV:K\'1' => "v $odd", 'ENV:K2' => '$(touch canary5)',
  DVU_INTERMEDIATE_FILE => "Ttest $odd", TEST_NAME => "test $odd",
  DVL_OUT_FILE => "int $odd/test $odd.spt",
  LOGFILENAME => "$work/project $odd/intermediates_files$test->{quid}.log",
  TESTPROGRAM_ABS => "$work/project $odd/int $odd/" . StudioPerlGen::file_name("test $odd"),
  UNITTESTING_TESTSCRIPTNAME => "$work/project $odd/script $odd.ptu",
);
my %want_script = (NAME => "script $odd", FILENAME => "$work/project $odd/script $odd.ptu",
                   VT_ITEM_SELECTION => ["case $odd"], VT_FAM_SELECTION => ['fam\''],
                   DVU_INTERMEDIATE_FILE => "Ttest $odd", TEST_NAME => "test $odd");
my %want_source = (NAME => "source $odd", FILENAME => "$work/project $odd/src $odd.c", CODE_INSERTION => 1);

# The values a Perl interpreter reads from a file, seen from a fresh process.
sub read_back {
  my ($file, @names) = @_;
  my $loader = q{
    my ($file, @names) = @ARGV;
    my %before = %ENV;
    my $ok = do $file;
    die "load: $@" if $@;
    die "load: no true value" unless $ok;
    no strict 'refs';
    my %got;
    for (@names) {
      if (/^ENV:(.*)/) { $got{$_} = $ENV{$1} }
      elsif (defined ${"main::$_"}) { $got{$_} = ${"main::$_"} }
      elsif (@{"main::$_"}) { $got{$_} = [@{"main::$_"}] }
    }
    print JSON::PP->new->canonical->encode(\%got);
  };
  my $pid = open(my $in, '-|') // die;
  if (!$pid) { exec { $^X } $^X, '-MJSON::PP', '-e', $loader, $file, @names; die "exec: $!" }
  my $json = do { local $/; <$in> };
  close $in or push @failures, "$file: Perl could not read it back";
  return $json ? decode_json($json) : {};
}

# Each line of the common part has one of the statement forms.
my $literal = qr/'(?:[^'\\]|\\.)*'/s;
my $form = qr/\A(?:\$\w+=$literal;|\$\w+=-?\d+;|\@\w+=\((?:$literal(?:, ?$literal)*)?\);|\$ENV\{$literal\} = $literal;|\$MIME_NAME = $literal;)\z/;

for ([$test, \%want], [$script, \%want_script], [$source, \%want_source]) {
  my ($item, $want) = @$_;
  my $file = "$work/environment_node$item->{quid}.pl";
  StudioPerlGen::write_environment($file, $item);
  my $text = do { open my $fh, '<', $file or die; local $/; <$fh> };
  push @failures, "$item->{kind}: the file does not end with a blank line and \"1;\"" unless $text =~ s/\n\n1;\n\z/\n/;
  for my $line ($text =~ /^(.*)$/mg) {
    push @failures, "$item->{kind}: not a statement of the environment: $line" unless $line =~ $form;
  }
  my $got = read_back($file, sort keys %$want);
  for my $name (sort keys %$want) {
    my ($w, $g) = map { JSON::PP->new->canonical->allow_nonref->encode($_) } $want->{$name}, $got->{$name};
    push @failures, "$item->{kind}: \$$name reads back as $g, written from $w" if $w ne $g;
  }
}
opendir my $dh, $work or die;
my @canaries = grep { /canary/ } readdir $dh;
push @failures, "values ran as commands: @canaries" if @canaries;

# ---- settings and the lines they give ----

my $plain = StudioNodes->new(install => { home => '/k', bin => '/k/bin', scripts => '/k/s', user => 'u' }, perl => $^X,
                             targets => ["$ports/linux-gcc"]);
sub lines_of {
  my ($settings, %nodes) = @_;
  my $p = $plain->project(name => 'p', directory => '/proj');
  my $c = $plain->configuration('Debug', 'linux-gcc', intdir => 'tdp', outdir => 'out', %$settings);
  my $top = $plain->node($p, kind => $nodes{top} // 'unit_testing', name => $nodes{name} // 'UT1', config => $c);
  my $node = $nodes{child} ? $plain->node($top, kind => $nodes{child}, name => $nodes{child_name}, file => 'x.c') : $top;
  open my $out, '>', \my $text or die;
  StudioPerlGen::generate_env($out, $node);
  close $out;
  return $text;
}

my @table = (
  # settings, node, lines that must be there, lines that must not
  [{ executionFlag => 0x2A05, sourceLanguage => 'C' }, {},
   ["\$STAGE='ct';", "\$EXECMODE='NORMAL';", '$DVCMODE=1;', '$DVPMODE=1;', '$DVKMODE=1;', '$DVTMODE=0;', '$DVQMODE=0;']],
  [{ executionFlag => 0x2A05, sourceLanguage => 'ADA95' }, {}, ['$DVCMODE=1;', '$DVPMODE=0;', '$DVKMODE=0;']],
  [{ executionFlag => 0x3F }, {}, ["\$STAGE='cptler';"]],
  [{ executionFlag => 0x100 }, {}, ["\$STAGE='';", "\$EXECMODE='DEBUG';"]],
  [{ tcflags => 'A, B\,C' }, {}, ["\@GENERATION_CONDITION=('A', 'B,C');"]],
  [{ tcflags => 'A,B' }, {}, ["\@GENERATION_CONDITION=('A', 'B');"]],
  [{ tcflags => '' }, {}, ['@GENERATION_CONDITION=();']],
  [{}, { child => 'source', child_name => 'src' }, ["\$TEST_NAME='UT1';", "\$DVL_OUT_FILE='tdp/UT1.spt';"]],
  [{}, { top => 'folder', name => 'plain', child => 'source', child_name => 'src' }, ["\$TEST_NAME='dvlout';"]],
  [{}, {}, ["\$DVL_OUT_FILE='tdp/UT1.spt';", "\$TEST_NAME='UT1';"]],
  [{ sourceExt => 'c' }, { name => 'calc' }, ["\$SRCFILE='calc.c';", "\$XRDFILE='out/calc.xrd';"]],
  [{ nodline => 1, printbuffer => 0, printbuffersize => 77, dvonopassdump => 1, dvt_on_fly => 0 }, {},
   ['$DVO_PREPRO_NODLINE=0;', '$DVO_PRINT_BUFFER_SIZE=0;', '$DVO_DUMP_SUCCESS=0;', '$DVT_ON_THE_FLY=1;']],
  [{}, { child => 'test_script', child_name => 'script1' }, ["\$DVU_INTERMEDIATE_FILE='TUT1';"]],
  [{}, { top => 'folder', name => 'script1', child => 'test_script', child_name => 'script1' },
   ["\$DVU_INTERMEDIATE_FILE='Tscript1';"]],
  [{}, {}, ["\$DVT_SPLIT_PREFIX='dvt';", '@SOURCES_DIR_LIST=();'], [qr/^\@DVG_SELECTIVE_FILES=/m, qr/^\$USER_ALK_FILE=/m]],
  [{ tsf_selective_file => ['a', 'b'] }, {}, ["\@DVG_SELECTIVE_FILES=('a','b');"]],
  [{ st_trace_circular => 1, st_bufsize => 0, st_thread => 0, st_thread_function => 'f' }, {}, [],
   [qr/^\$DVS_BUFSIZE=/m, qr/^\$DVS_THREAD_FUNCTION=/m]],
  [{ fdc_name_opt => 1 }, {}, ['$DVG_FDC_NAME_OPT=1;'], [qr/^\$DVG_FDC_VALUE=/m]],
  [{ fdc_name_opt => 2, fdc_value => 'd' }, {}, ["\$DVG_FDC_VALUE='d';"]],
  [{ targetPath => 'nowhere' }, {},
   ["\$TARGETDIR='Error: Unable to generate the Divize Dizizivazo Dazi path because the target package named "
    . "[nowhere] cannot be found in the installation';"]],
);
for my $row (@table) {
  my ($settings, $nodes, $present, $absent) = @$row;
  my $text = lines_of($settings, %$nodes);
  my $what = JSON::PP->new->canonical->encode([$settings, $nodes]);
  for my $line (@$present) {
    push @failures, "$what: no line $line" unless $text =~ /^\Q$line\E$/m;
  }
  for my $pattern (@{$absent // []}) {
    push @failures, "$what: a line $pattern" if $text =~ $pattern;
  }
}

if (@failures) {
  print "FAILED: $_\n" for @failures;
  exit 1;
}
print "ok\n";
