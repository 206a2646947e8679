#!/usr/bin/perl
# StartHexorin.pl <environment file> <item name>: the first object-test
# scripts of the classes chosen in the studio's test wizards: a test driver
# (.otd) with one test class per class under test and one test case per
# method chosen, and a contract (.otc) with one empty CLASS block per class,
# for the tester to fill. Besides the environment of the object-testing
# node, the environment file gives:
#
#   @TESTEDFILENAMES      the files holding the classes (headers and sources)
#   @CLASSES              the classes under test (qualified names)
#   @METHODS              the methods under test: qualified name, a blank, its line
#   @INSERTEDFILENAMES    the files the driver includes (the headers among
#                         the tested files when empty)
#   $OTDNAME, $OTCNAME    the scripts to write
#   $TESTCLASSPREFIX      the prefix of the test classes' names
#   $OPTIONS              -include=relative|absolute|copy, -test_struct,
#                         -no_otd, -no_otc and the user's options
#   $LOGFILENAME2         the log where the scripts are noted "OTD <path>", "OTC <path>"
#
# Without chosen classes or methods, the classes (and with -test_struct the
# structures) defined in the tested headers are taken. An existing script is
# kept as <name>.bck before it is written again. Exit status 0 when every
# script asked for was written.
use strict;
use warnings;
use File::Basename qw(basename dirname);
use File::Copy qw(copy);
use File::Spec;
use FindBin;
use lib "$FindBin::RealBin/lib/perl";
use DvPort::Node;

my $node = DvPort::Node->start('StartHexorin.pl');
my @tested = map { File::Spec->rel2abs($_) } $node->list('TESTEDFILENAMES');
my %options = map { $_ => 1 } $node->words('OPTIONS');
my $include_mode = $options{'-include=absolute'} ? 'absolute' : $options{'-include=copy'} ? 'copy' : 'relative';
my $prefix = $node->value('TESTCLASSPREFIX');
my $log = $node->value('LOGFILENAME2');

# The classes, each with the methods chosen in it (in the order given).
my (@classes, %methods);
sub add_class { my ($c) = @_; push @classes, $c unless grep { $_ eq $c } @classes; $methods{$c} ||= []; }
add_class($_) for $node->list('CLASSES');
for my $entry ($node->list('METHODS')) {
  my ($name) = $entry =~ /\A(.*?)(?: \d+)?\z/;
  my ($class, $method) = $name =~ /\A(.*)::(~?\w+)\z/ or next;
  add_class($class);
  push @{ $methods{$class} }, $method unless grep { $_ eq $method } @{ $methods{$class} };
}
my @headers = grep { /\.(?:h|hh|hpp|hxx|H)\z/ } @tested;
if (!@classes) {
  add_class($_) for map { declared_classes($_) } (@headers ? @headers : @tested);
}
$node->fail('no class to test: none chosen and none found in the tested files') unless @classes;
my @included = map { File::Spec->rel2abs($_) } $node->list('INSERTEDFILENAMES');
@included = @headers ? @headers : @tested unless @included;

my $otd = script_name('OTDNAME', '.otd');
my $otc = script_name('OTCNAME', '.otc');
write_script($otd, 'OTD', driver_text()) unless $options{'-no_otd'};
write_script($otc, 'OTC', contract_text()) unless $options{'-no_otc'};
$node->finish;

# The classes (structures too with -test_struct) a file defines.
sub declared_classes {
  my ($file) = @_;
  open my $in, '<', $file or return ();
  local $/;
  my $text = <$in>;
  close $in;
  $text =~ s{/\*.*?\*/}{}gs;
  $text =~ s{//[^\n]*}{}g;
  my $kinds = $options{'-test_struct'} ? 'class|struct|union' : 'class';
  my @found;
  while ($text =~ /\b(?:$kinds)\s+(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{/g) { push @found, $1 }
  return @found;
}

sub script_name {
  my ($variable, $extension) = @_;
  my $name = $node->value($variable);
  if ($name eq '' || $name eq '<default>') {
    (my $base = $classes[0]) =~ s/\W+/_/g;
    $name = $base . $extension;
  }
  return File::Spec->rel2abs($name);
}

# The include line of a file, as the driver must name it.
sub include_of {
  my ($file) = @_;
  return $file if $include_mode eq 'absolute';
  return basename($file) if $include_mode eq 'copy';
  return File::Spec->abs2rel($file, dirname($otd));
}

sub test_class_name { my ($class) = @_; (my $n = $prefix . $class) =~ s/\W+/_/g; return $n; }

sub driver_text {
  my $text = "// Object tests of " . join(', ', @classes) . ": a test class each, to be completed.\n";
  $text .= "c++# #include \"" . include_of($_) . "\"\n" for @included;
  $text .= "\n";
  for my $class (@classes) {
    my @cases = @{ $methods{$class} };
    @cases = ('Nominal') unless @cases;
    my @names = map { my $n = $_ =~ s/\W+/_/gr; $n =~ s/\A_+//; "Test_$n" } @cases;
    $text .= "TEST CLASS " . test_class_name($class) . " {\n";
    for my $i (0 .. $#cases) {
      $text .= "  TEST CASE $names[$i] {\n";
      $text .= "    // the calls and checks of $class" . ($cases[$i] eq 'Nominal' ? '' : "::$cases[$i]") . "\n";
      $text .= "  }\n";
    }
    $text .= "  RUN { " . join(' ', map { "$_;" } @names) . " }\n}\n\n";
  }
  $text .= "RUN { " . join(' ', map { test_class_name($_) . ';' } @classes) . " }\n";
  return $text;
}

sub contract_text {
  my $text = "// The contracts of " . join(', ', @classes) . ": invariants, pre- and postconditions, states.\n";
  $text .= "CLASS $_ {\n}\n" for @classes;
  return $text;
}

sub write_script {
  my ($file, $key, $text) = @_;
  copy($file, ($file =~ s/\.[^.\/]*\z//r) . '.bck') or $node->fail("cannot keep $file: $!") if -f $file;
  my $part = "$file.part";
  open my $out, '>', $part or $node->fail("cannot write $file: $!");
  print $out $text;
  close $out or $node->fail("cannot write $file: $!");
  rename $part, $file or $node->fail("cannot write $file: $!");
  $node->note("wrote $file");
  return if $log eq '';
  open my $l, '>>', $log or $node->fail("cannot write the log $log: $!");
  print $l "$key $file\n";
  close $l or $node->fail("cannot write the log $log: $!");
}
