# A sample under samples/ run as a component-testing node of a project, the
# way the studio runs one: the script and sources are copied into a project
# folder (with the sample's planted fault when asked), the node is built and
# executed through the port's scripts, and what it registered is returned.
package SampleRun;
use strict;
use warnings;
use File::Copy qw(copy);
use File::Path qw(make_path remove_tree);
use File::Spec;
use StudioNodes;

# The studio stand-in over a staged install tree.
sub studio {
  my ($stage, %args) = @_;
  my $perl = File::Spec->catfile($stage, 'bin', 'Kolvaneperl');
  return StudioNodes->new(
    install => { home => $stage, bin => File::Spec->catdir($stage, 'bin'),
                 scripts => File::Spec->catdir($stage, 'lib', 'scripts'),
                 plugins => File::Spec->catdir($stage, 'lib', 'plugins'), verbose => $args{verbose} },
    perl => -x $perl ? $perl : $^X,
    targets => [File::Spec->catdir($stage, 'targets', 'linux-gcc')],
    console => $args{console});
}

# The sample's planted fault (file "planted-fault": lines "key = value" with
# file, from, to and fails, the checks that must fail, blank-separated).
sub read_fault {
  my ($sample) = @_;
  my $file = File::Spec->catfile($sample, 'planted-fault');
  open my $fh, '<', $file or die "cannot read $file: $!\n";
  my %fault;
  while (<$fh>) {
    next if /^\s*(?:#|$)/;
    /^\s*(\w+)\s*=\s?(.*?)\s*$/ or die "$file:$.: not a \"key = value\" line\n";
    $fault{$1} = $2;
  }
  for (qw(file from to fails)) { die "$file: no $_\n" unless defined $fault{$_} }
  $fault{fails} = [split ' ', $fault{fails}];
  return \%fault;
}

# Replaces the fault's text, which must occur exactly once, in the copy.
sub plant_fault {
  my ($dir, $fault) = @_;
  my $file = File::Spec->catfile($dir, $fault->{file});
  open my $in, '<', $file or die "cannot read $file: $!\n";
  my $text = do { local $/; <$in> };
  close $in;
  my $count = () = $text =~ /\Q$fault->{from}\E/g;
  die "$fault->{file}: the text of the planted fault occurs $count times\n" unless $count == 1;
  $text =~ s/\Q$fault->{from}\E/$fault->{to}/;
  open my $out, '>', $file or die "cannot write $file: $!\n";
  print $out $text;
  close $out or die "cannot write $file: $!\n";
}

# Runs a sample: run(studio => ..., sample => dir, project => dir, name =>
# node name, script => file, sources => [files], settings => {...}, fault =>
# planted fault or undef, prepare => code run on the project folder before
# the build, or undef). Returns { ok, node, studio }.
sub run {
  my (%a) = @_;
  my $studio = $a{studio};
  copy_sample(%a);
  my $project = $studio->project(name => $a{name}, directory => $a{project});
  my $config = $studio->configuration('Default', 'linux-gcc', %{$a{settings} // {}});
  my $test = $studio->node($project, kind => 'unit_testing', name => $a{name}, config => $config);
  $studio->node($test, kind => 'test_script', name => $a{script}, file => $a{script});
  $studio->node($test, kind => 'source', name => $_, file => $_) for @{$a{sources}};
  my $ok = $studio->build_and_run($test);
  return { ok => $ok, node => $test, studio => $studio };
}

# A fresh project folder holding the sample's files, with its planted fault
# and what `prepare` adds.
sub copy_sample {
  my (%a) = @_;
  remove_tree($a{project});
  make_path($a{project});
  opendir my $dh, $a{sample} or die "cannot read $a{sample}: $!\n";
  for my $f (grep { -f File::Spec->catfile($a{sample}, $_) } readdir $dh) {
    copy(File::Spec->catfile($a{sample}, $f), File::Spec->catfile($a{project}, $f)) or die "cannot copy $f: $!\n";
  }
  closedir $dh;
  plant_fault($a{project}, $a{fault}) if $a{fault};
  # What the project needs before its build (a database, say).
  $a{prepare}->($a{project}) if $a{prepare};
}

# Runs a sample as an object-testing node: run_object_test(studio, sample,
# project, name, scripts => [contract scripts, then driver scripts], sources
# => [files], settings, fault, prepare as for run). Returns { ok, node, studio }.
sub run_object_test {
  my (%a) = @_;
  my $studio = $a{studio};
  copy_sample(%a);
  my $project = $studio->project(name => $a{name}, directory => $a{project});
  my $config = $studio->configuration('Default', 'linux-gcc', %{$a{settings} // {}});
  my $test = $studio->node($project, kind => 'object_testing', name => $a{name}, config => $config);
  $studio->node($test, kind => 'test_script', name => $_, file => $_) for @{$a{scripts}};
  $studio->node($test, kind => 'source', name => $_, file => $_) for @{$a{sources}};
  my $ok = $studio->build_and_run($test);
  return { ok => $ok, node => $test, studio => $studio };
}

1;
