#!/usr/bin/perl
# Gravenel.pl <environment file> <item name>: the build, run and report of a
# system-testing node of the linux-gcc port. Its virtual testers were
# compiled by TestScript.pl (one object <intdir>/<tester>.o each, from the
# script's .c or .cc); the sources under test by Source.pl.
#
# The deployment comes from the environment: @VT_DEP_CONF, one entry a
# deployed tester [tester node, instance ('' for none), delay (s), number of
# copies, occurrence id, host address, agent port, host working directory,
# intermediate directory, output directory, start routine], and
# @VT_RDV_CONF, one entry a rendezvous [name, number of participants].
#
#   t  builds the system-test runtime (dvscore.c, dvsrun_c.c and
#      dvsrun_cpp.cpp as the testers' languages need, the agent link
#      dvsagtlk.c) into <INTDIR>
#   l  links each tester from its object, the node's other objects (the
#      code under test) and the runtime into <tester intdir>/<tester>
#   e  writes the supervisor script <INTDIR>/<name>.spv from the deployment
#      (a HOST for each address and port, MEMBERS for each rendezvous, an
#      EXECUTE for each copy, a wait for their ends) and runs dvsspv on it;
#      each copy writes <tester outdir>/<instance>[_<copy>].rio
#   r  dvsmerge pairs the result files with the testers' test descriptions,
#      has dvspostpro write each .ro and .rod, merges them into
#      <OUTDIR>/<name>.rdd and has dvsuml convert it into the report
#      document and the sequence-diagram trace
#
# With $DVS_GENERATE_DEP the supervisor script is only written, to
# $DVS_GENERATED_SPV. With $DVS_POSTPRO_ONLY (a supervision script of the
# node ran the testers) stage r merges @RIO_LIST with @TDC_LIST. With
# $TDF_CHANNEL the supervisor streams the live trace to the studio
# ($STUDIO_PORT). The supervisor finds its key file as dvsspv does
# (DVS_KEYFILE). Every file made is noted in the studio log. Exit status 0
# when the stages ran, whatever the verdicts of the tests.
use strict;
use warnings;
use File::Basename qw(basename dirname);
use File::Spec;
use FindBin;
use lib "$FindBin::RealBin/lib/perl";
use DvPort::Node;

my $node = DvPort::Node->start('Gravenel.pl');
our (@VT_DEP_CONF, @VT_RDV_CONF, @RIO_LIST, @TDC_LIST);
my $name = $node->file_name($node->value('NAME') ne '' ? $node->value('NAME') : $node->item);
my $intdir = $node->directory('INTDIR');
my $lib = File::Spec->catdir($node->port, 'lib');
my $ext = $node->object_extension;

# The deployment: one record a entry, its tester's files found by name.
my @deployment;
for my $entry (@VT_DEP_CONF) {
  next unless ref $entry eq 'ARRAY' && @$entry >= 11;
  my %d;
  @d{qw(tester instance delay number occid host port workdir intdir outdir routine)} = @$entry;
  $node->fail("deployment of $d{tester}: '$d{$_}' is not a number")
    for grep { $d{$_} !~ /\A\d+\z/ } qw(delay number occid port);
  $node->fail("deployment of $d{tester}: the host '$d{host}' is not an address or host name")
    unless $d{host} =~ /\A[A-Za-z0-9][A-Za-z0-9.:-]*\z/;
  $node->fail("deployment of $d{tester}: the instance '$d{instance}' is not a name")
    unless $d{instance} =~ /\A\w*\z/;
  my $root = File::Spec->catfile(File::Spec->rel2abs($d{intdir} eq '' ? '.' : $d{intdir}), $node->file_name($d{tester}));
  $d{root} = $root;
  $d{program} = $root . $node->value('EXEEXT');
  $d{language} = -f "$root.cc" ? 'CPP' : 'C';
  $d{outdir} = File::Spec->rel2abs($d{outdir} eq '' ? '.' : $d{outdir});
  push @deployment, \%d;
}
my %testers = map { $_->{root} => $_ } @deployment;

if ($node->value('DVS_GENERATE_DEP') ne '' && $node->number('DVS_GENERATE_DEP')) {
  my $spv = $node->value('DVS_GENERATED_SPV');
  $node->fail('no name given for the supervisor script ($DVS_GENERATED_SPV)') if $spv eq '';
  write_supervisor_script($spv);
  $node->note("supervisor script $spv written");
  $node->finish;
}

my $postpro_only = $node->number('DVS_POSTPRO_ONLY');
if (!$postpro_only && ($node->stage('t') || $node->stage('l') || $node->stage('e'))) {
  $node->fail('no virtual tester is deployed (@VT_DEP_CONF is empty)') unless @deployment;
}
if ($node->stage('t') && !$postpro_only) {
  my %languages = map { $_->{language} => 1 } values %testers;
  my @sources = ('dvscore.c', 'dvsagtlk.c');
  push @sources, 'dvsrun_c.c' if $languages{C};
  push @sources, 'dvsrun_cpp.cpp' if $languages{CPP};
  for my $source (@sources) {
    my $language = $node->source_language($source);
    my $object = File::Spec->catfile($intdir, (basename($source) =~ s/\.\w+\z//r) . ".$ext");
    $node->note("compiling the system-test runtime $source");
    my $status = $node->run($node->compiler($language), '-c', File::Spec->catfile($lib, $source), '-DDVS_DYNFLW=1',
                            $node->compile_options($language, $lib), '-o', $object);
    $node->fail("the compiler ended with status $status") if $status != 0;
    $node->produced(OBJ => $object);
  }
}

if ($node->stage('l') && !$postpro_only) {
  my %runtime = map { $_ => File::Spec->catfile($intdir, "$_.$ext") } qw(dvscore dvsagtlk dvsrun_c dvsrun_cpp);
  my %not_sut = map { $_ => 1 } values %runtime, map { "$_.$ext" } keys %testers;
  # The node's other objects are the code under test, shared by every tester.
  my @sut = grep { !$not_sut{$_} } map { File::Spec->rel2abs($_) } $node->list('OBJECTS');
  for my $root (sort keys %testers) {
    my $tester = $testers{$root};
    my $object = "$root.$ext";
    $node->fail("no object $object of the virtual tester $tester->{tester}: build the tester first") unless -f $object;
    my @runtime = @runtime{'dvscore', 'dvsagtlk', $tester->{language} eq 'CPP' ? 'dvsrun_cpp' : 'dvsrun_c'};
    -f or $node->fail("no runtime object $_: build the runtime first (stage t)") for @runtime;
    $node->note("linking the virtual tester $tester->{program}");
    my $status = $node->run($node->compiler($tester->{language}), $object, @sut, @runtime,
                            $node->words('LDFLAGS'), '-pthread', '-o', $tester->{program});
    $node->fail("the linker ended with status $status") if $status != 0;
    $node->produced(EXE => $tester->{program});
  }
}

my @results;
if ($node->stage('e') && !$postpro_only) {
  my $spv = File::Spec->catfile($intdir, "$name.spv");
  write_supervisor_script($spv);
  $node->produced(SPV => $spv);
  for my $d (@deployment) {
    $node->fail("no virtual tester $d->{program}: link it first") unless -x $d->{program};
    unlink map { $_->{rio} } copies($d);
  }
  my @command = ($node->tool('dvsspv'), $spv);
  if ($node->value('TDF_CHANNEL') ne '' && $node->number('STUDIO_PORT')) {
    push @command, '-STUDIO_PORT=' . $node->number('STUDIO_PORT'), '-STUDIO_CHNUM=' . $node->number('TDF_CHANNEL');
  }
  $node->note("supervising the virtual testers ($spv)");
  my $status = $node->run(@command);
  my $listing = $spv =~ s/\.spv\z/.lis/r;
  $node->produced(LIS => $listing) if -f $listing;
  $node->error("the supervisor ended with status $status") if $status != 0 && $status != 3;
  for my $d (@deployment) {
    for my $copy (copies($d)) {
      if (-f $copy->{rio}) {
        $node->produced(RIO => $copy->{rio});
        push @results, $copy->{rio};
      } else {
        $node->error("the virtual tester $copy->{label} wrote no result file $copy->{rio}");
      }
    }
  }
}

if ($node->stage('r')) {
  my @descriptions;
  if ($postpro_only) {
    @results = grep { $_ ne '' } @RIO_LIST;
    @descriptions = grep { $_ ne '' } @TDC_LIST;
  } else {
    @results = map { my $d = $_; grep { -f } map { $_->{rio} } copies($d) } @deployment unless @results;
    my %seen;
    @descriptions = grep { !$seen{$_}++ } map { "$_->{root}.tdc" } @deployment;
  }
  $node->fail('no result file to report on: run the testers first') unless @results;
  my $outdir = $node->directory('OUTDIR');
  my $rdd = File::Spec->catfile($outdir, "$name.rdd");
  my @command = ($node->tool('dvsmerge'), join(',', @descriptions, @results), "-RDD=$rdd");
  push @command, '-LE=' . $node->value('DVS_LANGUAGE') if $node->value('DVS_LANGUAGE') ne '';
  # dvsmerge finds dvspostpro and dvsuml beside itself, or in DVS_DIR.
  my $bin = dirname($command[0]);
  my %env = $bin ne '.' && -x File::Spec->catfile($bin, 'dvspostpro') ? (DVS_DIR => $bin) : ();
  # The report document's project rows come from the node's environment file.
  $env{KOLV_STUDIO_HEADER_FILE} = File::Spec->rel2abs($ARGV[0]);
  $node->note("merging the results into $rdd");
  my $status = $node->run(\%env, @command);
  for my $rio (@results) {
    my $base = $rio =~ s/\.rio\z//ir;
    $node->produced(RO => "$base.ro") if -f "$base.ro";
    $node->produced(ROD => "$base.rod") if -f "$base.rod";
  }
  if (-f $rdd) {
    $node->produced(RDD => $rdd);
    register_conversion($rdd);
  }
  # 3: dvspostpro's warnings, or no converter installed: the merge stands.
  $node->error("the result merger ended with status $status") if $status != 0 && $status != 3;
}

$node->finish;

# The copies a deployment record starts: label, occurrence id and result file.
sub copies {
  my ($d) = @_;
  # The supervisor knows a tester by a word.
  my $base = $d->{instance} ne '' ? $d->{instance} : $d->{tester} =~ s/\W/_/gr;
  return map {
    my $label = $d->{number} > 1 ? "${base}_$_" : $base;
    { label => $label, occid => $d->{occid} + $_, rio => File::Spec->catfile($d->{outdir}, "$label.rio") }
  } 0 .. $d->{number} - 1;
}

# A text of the supervisor script between double quotes.
sub spv_string {
  my ($text) = @_;
  $text =~ s/(["\\])/\\$1/g;
  return "\"$text\"";
}

# A word of an EXECUTE command line, quoted for the agent when needed, with
# the supervisor's reference characters escaped.
sub exec_word {
  my ($word) = @_;
  $word =~ s/([\$\@])/\\$1/g;
  return $word if $word =~ m{\A[A-Za-z0-9_./=,:+%-]+\z};
  $word =~ s/(["\\])/\\$1/g;
  return "\"$word\"";
}

# The supervisor script of the deployment.
sub write_supervisor_script {
  my ($file) = @_;
  my (@lines, %hosts);
  my $timeout = $node->number('DVS_RDV_TIMEOUT') || 30;
  for my $d (@deployment) {
    my $key = "$d->{host}:$d->{port}";
    next if $hosts{$key};
    $hosts{$key} = 'h' . (keys(%hosts) + 1);
    push @lines, "HOST $hosts{$key} IS $d->{host} ($d->{port})";
  }
  push @lines, "TIMEOUT $timeout";
  for my $rdv (@VT_RDV_CONF) {
    next unless ref $rdv eq 'ARRAY' && @$rdv >= 2;
    my ($rdv_name, $count) = @$rdv;
    $node->fail("rendezvous '$rdv_name': not a name") unless $rdv_name =~ /\A\w+\z/;
    $node->fail("rendezvous $rdv_name: '$count' is not a number") unless $count =~ /\A\d+\z/;
    push @lines, "MEMBERS $rdv_name $count";
  }
  my @labels;
  my $waited = 0;
  for my $d (sort { $a->{delay} <=> $b->{delay} } @deployment) {
    # Each record starts its delay (in seconds) after the supervision starts.
    push @lines, 'PAUSE ' . ($d->{delay} - $waited) if $d->{delay} > $waited;
    $waited = $d->{delay} if $d->{delay} > $waited;
    for my $copy (copies($d)) {
      my @words = ($d->{program});
      push @words, "-INSTANCE=$d->{instance}" if $d->{instance} ne '';
      push @words, "-OCCID=$copy->{occid}", "-RIO=$copy->{rio}";
      push @lines, "EXECUTE $copy->{label} IS $hosts{\"$d->{host}:$d->{port}\"} : " . join(' ', map { exec_word($_) } @words);
      push @labels, $copy->{label};
    }
  }
  push @lines, 'WHILE ' . join(' || ', map { "ENDOF($_) == 0" } @labels), '  PAUSE 1', 'END WHILE' if @labels;
  push @lines, 'PRINT ' . spv_string("$_: "), "PRINTLN STATUS($_)" for @labels;
  my $temporary = "$file.tmp$$";
  open my $fh, '>', $temporary or $node->fail("cannot write the supervisor script $file: $!");
  print $fh "$_\n" for @lines;
  close $fh or $node->fail("cannot write the supervisor script $file: $!");
  rename $temporary, $file or $node->fail("cannot write the supervisor script $file: $!");
}

# The report document, sequence-diagram trace and sequence listing dvsuml
# wrote beside the result description.
sub register_conversion {
  my ($rdd) = @_;
  my $base = $rdd =~ s/\.rdd\z//ir;
  my %kinds = (xrd => 'XRD', tsf => 'TSF', tdf => 'TDF', xdf => 'XDF');
  for my $extension (qw(xrd tsf tdf xdf)) {
    $node->produced($kinds{$extension} => "$base.$extension") if -f "$base.$extension";
  }
}
