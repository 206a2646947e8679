#!/usr/bin/perl
# TDPBatchCC.pl <env_dravocc.pl>: builds the runtime object of the linux-gcc
# port. The settings script says which probes the program holds (written by
# a compiler driver at link time) and, for a component test, that the test
# harness runtime of its language goes in too ($DVUMODE, $TDP_LANGUAGE,
# written by UnitTesting.pl), or the object-test runtime ($DVOMODE, written
# by Hexorin.pl). Every runtime source needed is compiled with
# the port's compiler (tp.ini) and the settings' flags, and the objects are
# joined into one, written under a temporary name and renamed, so that
# builds running side by side never read a half-written object.
#
# Output: $DVL_SHARED_TDP when set, else <$DRAVOOBJ or .>/TP.<$OBJEXT>.
# Exit status 0 on success, 1 with a message on standard error otherwise.
use strict;
use warnings;
use File::Basename qw(dirname);
use File::Spec;
use File::Temp qw(tempdir);
use FindBin;
use Text::ParseWords qw(shellwords);
use lib "$FindBin::RealBin/lib/perl";
use DvPort::TpIni qw(read_strings);

# The runtime sources (in lib/) that each switch of the settings script
# needs, in link order; a source needed by several switches is built once.
# The harness runtime depends on the language of the test harness.
my @RUNTIME = (
  [ DVCMODE => 'dvcov.c' ],
  [ DVTMODE => 'dvtrace.c' ],
  [ DVTMODE => 'dvtdf.c' ],
  [ DVPMODE => 'dvtrace.c' ],
  [ DVPMODE => 'dvmem.c' ],
  [ DVQMODE => 'dvtrace.c' ],
  [ DVQMODE => 'dvperf.c' ],
  [ DVUMODE => 'dvrun_rio.c' ],
  [ DVUMODE => sub { $_[0] eq 'CPP' ? 'dvrun_cpp.cpp' : 'dvrun_c.c' } ],
  [ DVUSGBD => 'dvsgbd.c' ],
  [ DVOMODE => 'dvrun_obj.cpp' ],
);

our ($INIFILE, $OBJEXT, $NAME, $DVCMODE, $DVC_INFORMATION, $DVKMODE, $DVPMODE, $DVQMODE, $DVL_CLOCK_KIND,
     $DVTMODE, $DVUMODE, $DVUSGBD, $DVOMODE, $TDP_LANGUAGE, $CC, $CFLAGS, $CPPFLAGS, $DEFINES, $INCLUDE_PATHS);

sub fail { print STDERR "TDPBatchCC: @_\n"; exit 1; }

my $settings = shift @ARGV;
fail('usage: TDPBatchCC.pl <env_dravocc.pl>') unless defined $settings && !@ARGV;
my $port = $ENV{DVLTGT};
fail('DVLTGT is not set') unless defined $port && $port ne '';
my $verbose = defined $ENV{DRAVOSTUDIO_VERBOSE};

$settings = File::Spec->rel2abs($settings);
{
  my $loaded = do $settings;
  fail("cannot read $settings: $@") if $@;
  fail("cannot read $settings: $!") unless defined $loaded;
}
# The settings script may set DRAVOSTUDIO_VERBOSE itself.
$verbose ||= defined $ENV{DRAVOSTUDIO_VERBOSE};

my $ini_file = File::Spec->catfile($port, $INIFILE // 'tp.ini');
my %ini = %{read_strings($ini_file) // fail("cannot read the settings of $ini_file")};
my $objext = defined $OBJEXT && $OBJEXT ne '' ? $OBJEXT : ($ini{OBJEXT} // 'o');
my $target = $ENV{DVL_SHARED_TDP};
$target = File::Spec->catfile(defined $ENV{DRAVOOBJ} && $ENV{DRAVOOBJ} ne '' ? $ENV{DRAVOOBJ} : '.', "TP.$objext")
  unless defined $target && $target ne '';
my $language = defined $TDP_LANGUAGE && uc $TDP_LANGUAGE eq 'CPP' ? 'CPP' : 'C';

my @cc = shellwords(defined $CC && $CC ne '' ? $CC : ($ini{TDP_CC} // 'gcc'));
my @cxx = shellwords($ini{TDP_CXX} // 'g++');
# The C runtime options of a Visual C++ build (/MD, /MTd ...) have no gcc counterpart.
my @flags = grep { !m{^[/-]M[LTD]d?$} } map { shellwords($_ // '') } $ini{TDP_CFLAGS}, $ini{DEFAULT_CFLAGS}, $CFLAGS,
  $CPPFLAGS;
push @flags, map { /^-D/ ? $_ : "-D$_" } grep { $_ ne '' } map { split /[\s,;]+/, $_ // '' } $ini{DEFAULT_DEFINES},
  $DEFINES;
push @flags, map { "-I$_" } grep { $_ ne '' } map { split /[,;]+/, $_ // '' } $ini{DEFAULT_INCLUDE_PATHS},
  $INCLUDE_PATHS;
push @flags, '-I' . File::Spec->catdir($port, 'lib');

my (@sources, %seen);
{
  no strict 'refs';
  for my $entry (@RUNTIME) {
    my ($switch, $file) = @$entry;
    next unless ${"main::$switch"};
    $file = $file->($language) if ref $file;
    next if $seen{$file}++;
    my $path = File::Spec->catfile($port, 'lib', $file);
    fail("runtime source $path not found (needed by $switch)") unless -f $path;
    push @sources, $path;
  }
}

fail("directory of $target not found") unless -d dirname($target);
my $work = tempdir('.TP-XXXXXX', DIR => dirname($target), CLEANUP => 1);
# A program without probes of any kind still links the object: an empty one.
unless (@sources) {
  my $empty = File::Spec->catfile($work, 'empty.c');
  open my $fh, '>', $empty or fail("cannot create $empty: $!");
  print $fh "/* no runtime needed */\ntypedef int _dvl_empty_unit;\n";
  close $fh or fail("cannot write $empty: $!");
  push @sources, $empty;
}

my @objects;
for my $i (0 .. $#sources) {
  my $object = File::Spec->catfile($work, "part$i.$objext");
  run(($sources[$i] =~ /\.cpp\z/ ? @cxx : @cc), @flags, '-c', $sources[$i], '-o', $object);
  push @objects, $object;
}
my $partial = File::Spec->catfile($work, "TP.$objext");
if (@objects == 1) {
  $partial = $objects[0];
} else {
  run(shellwords($ini{TDP_PARTIAL_LINK} // 'ld -r'), '-o', $partial, @objects);
}
rename $partial, $target or fail("cannot write $target: $!");
print "TDPBatchCC: $target built for ", (defined $NAME ? $NAME : '.root.'), "\n" if $verbose;
exit 0;

sub run {
  my @command = @_;
  print join(' ', @command), "\n" if $verbose;
  system { $command[0] } @command;
  fail("cannot start $command[0]: $!") if $? == -1;
  fail("$command[0] failed (status " . ($? >> 8) . ")") if $? != 0;
}
