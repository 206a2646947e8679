# What every build script of the port does for the node that runs it: read
# the environment file the studio wrote, find the port and the tools, run
# commands without a shell, and note each file produced in the studio log.
#
#   my $node = DvPort::Node->start('Source.pl');   # reads @ARGV
#   $node->stage('c') and $node->run('compiling x.c', $node->compiler('C'), ...);
#   $node->produced(OBJ => $object);
#   $node->finish;
package DvPort::Node;
use strict;
use warnings;
use Cwd qw(getcwd);
use File::Basename qw(basename dirname);
use File::Path qw(make_path);
use File::Spec;
use Text::ParseWords qw(shellwords);
use DvPort::TpIni qw(read_strings);

# Reads the command line (environment file, item name) and the environment
# file; ends the script with status 1 when either is unusable.
sub start {
  my ($class, $script) = @_;
  my $self = bless { script => $script, failed => 0 }, $class;
  $self->fail("usage: $script <environment file> <item name>") unless @ARGV == 2;
  my ($file, $item) = @ARGV;
  $self->{item} = $item;
  # An absolute name, so that Perl never searches @INC for it.
  my $path = File::Spec->rel2abs($file);
  $self->fail("cannot read the environment file $file") unless -f $path && -r _;
  {
    package main;
    my $loaded = do $path;
    $self->fail("environment file $file: $@") if $@;
    $self->fail("environment file $file: $!") unless defined $loaded;
    $self->fail("environment file $file does not end with a true value") unless $loaded;
  }
  $self->{port} = $self->find_port;
  my $ini = File::Spec->catfile($self->{port}, $self->value('INIFILE') || 'tp.ini');
  $self->{ini} = read_strings($ini) // $self->fail("cannot read the settings of the port, $ini");
  # The tools find their installation and the port through these.
  $ENV{KOLVANEDIR} = $self->value('DRAVOHOME') if $self->value('DRAVOHOME') ne '' && -d $self->value('DRAVOHOME');
  $ENV{DVLTGT} = $self->{port};
  $ENV{DVUTGT} = $self->{port};
  return $self;
}

# A variable of the environment file: the text, or '' when it is not set.
sub value {
  my ($self, $name) = @_;
  no strict 'refs';
  my $v = ${"main::$name"};
  return defined $v ? $v : '';
}

# A list variable of the environment file (empty when not set).
sub list {
  my ($self, $name) = @_;
  no strict 'refs';
  return grep { defined && $_ ne '' } @{"main::$name"};
}

# A text variable of the environment file (flags, arguments) split into
# words as a shell splits them, quotes and backslashes grouping, without any
# expansion; a text with an unbalanced quote ends the script.
sub words {
  my ($self, $name) = @_;
  my $text = $self->value($name);
  return () if $text =~ /\A\s*\z/;
  my @words = shellwords($text);
  $self->fail("\$$name has an unbalanced quote: $text") unless @words;
  return @words;
}

# A number variable of the environment file, 0 when not set or not a number.
sub number {
  my ($self, $name) = @_;
  my $v = $self->value($name);
  return $v =~ /\A\s*-?\d+\s*\z/ ? 0 + $v : 0;
}

sub item { $_[0]{item} }
sub port { $_[0]{port} }
sub ini { my ($self, $key, $default) = @_; my $v = $self->{ini}{$key}; return defined $v && $v ne '' ? $v : $default; }

# True when the stage letter (c p t l e r) is selected for this run.
sub stage {
  my ($self, $letter) = @_;
  return index($self->value('STAGE'), $letter) >= 0;
}

# The port's directory: the one the environment names (long form first),
# which must hold the port's settings file.
sub find_port {
  my ($self) = @_;
  for my $name (qw(LP_TARGETDIR TARGETDIR)) {
    my $dir = $self->value($name);
    next if $dir eq '';
    return File::Spec->rel2abs($dir) if -d $dir;
    # The studio writes its error message in place of a port it cannot find.
    $self->fail($dir =~ /^Error:/ ? $dir : "the target port directory $dir does not exist");
  }
  $self->fail('the environment file names no target port ($TARGETDIR)');
}

# A directory setting (INTDIR, OUTDIR) as an absolute path, created when
# missing; a relative setting is taken from the node's directory.
sub directory {
  my ($self, $name) = @_;
  my $dir = $self->value($name);
  $dir = '.' if $dir eq '';
  $dir = File::Spec->rel2abs($dir);
  unless (-d $dir) {
    eval { make_path($dir) };
    $self->fail("cannot create the directory $dir: $@") unless -d $dir;
  }
  return $dir;
}

# The path of a program of the installation: its binaries directory, then
# the installation's bin, then the name alone (found through PATH).
sub tool {
  my ($self, $name) = @_;
  for my $dir ($self->value('BINDIR'), map { $_ eq '' ? '' : "$_/bin" } $self->value('DRAVOHOME'), $ENV{KOLVANEDIR} // '') {
    next if $dir eq '';
    my $path = File::Spec->catfile($dir, $name);
    return $path if -f $path && -x _;
  }
  return $name;
}

# True when the installation holds the program.
sub has_tool {
  my ($self, $name) = @_;
  my $path = $self->tool($name);
  return 1 if $path ne $name;
  return scalar grep { -f "$_/$name" && -x _ } File::Spec->path;
}

# The native compiler of a language ('C' or 'CPP') as command words.
sub compiler {
  my ($self, $language) = @_;
  return split ' ', $language eq 'CPP' ? $self->ini('CXX', 'g++') : $self->ini('CC', 'gcc');
}

# The language of a source file by its extension: 'CPP' or 'C'.
sub source_language {
  my ($self, $file) = @_;
  return $file =~ /\.(?:cpp|cxx|cc|C|c\+\+)\z/ ? 'CPP' : 'C';
}

# The options of a native compile: the node's flags, the generation
# conditions as -D and the include directories as -I.
sub compile_options {
  my ($self, $language, @include_dirs) = @_;
  my @words = $self->words($language eq 'CPP' ? 'CPPFLAGS' : 'CFLAGS');
  push @words, map { "-D$_" } $self->list('GENERATION_CONDITION');
  push @words, map { "-I$_" } @include_dirs, $self->list('INCLUDE_DIR_LIST');
  return @words;
}

# The driver options of the runtime analyses the environment selects; none
# when no analysis is on.
sub analysis_options {
  my ($self) = @_;
  my @options;
  if ($self->number('DVCMODE')) {
    my %level = (
      PROC => [undef, '-PROC', '-PROC=RET'],
      CALL => [undef, '-CALL'],
      BLOCK => [undef, '-BLOCK', '-BLOCK=IMPLICIT', '-BLOCK=LOGICAL'],
      COND => [undef, '-COND', '-COND=MODIFIED', '-COND=COMPOUND'],
    );
    for ([PROC => 'DVC_INSTR_FUNCTIONS'], [CALL => 'DVC_INSTR_CALLS'], [BLOCK => 'DVC_INSTR_BLOCKS'],
         [COND => 'DVC_INSTR_CONDITIONS']) {
      my ($kind, $variable) = @$_;
      my $choices = $level{$kind};
      my $n = $self->number($variable);
      $n = $#$choices if $n > $#$choices;
      push @options, $choices->[$n] if $n > 0;
    }
    push @options, ('', '-COMPACT', '-COUNT')[$self->number('DVC_INFORMATION')] // ();
    # With every coverage level at 0 the driver still has to know coverage is on.
    push @options, '-PROC' unless grep { /^-(?:PROC|CALL|BLOCK|COND)/ } @options;
  }
  push @options, '-TRACE' if $self->number('DVTMODE');
  push @options, '-MEMPRO' if $self->number('DVPMODE');
  push @options, '-PERFPRO' if $self->number('DVQMODE');
  return grep { defined && $_ ne '' } @options;
}

# The driver options of an object test's contracts: one -OTIFILE= for each
# directives file of @OTIFILES and of the extra files given, as absolute
# paths; a file not made yet ends the script.
sub contract_options {
  my ($self, @extra) = @_;
  my @files = map { File::Spec->rel2abs($_) } $self->list('OTIFILES'), @extra;
  for (@files) { $self->fail("the directives file $_ is missing: build the contract scripts first") unless -f $_ }
  return map { "-OTIFILE=$_" } @files;
}

# True when the node belongs to an object-testing node.
sub object_test { $_[0]->number('DVOMODE') }

# The port's compiler driver.
sub driver {
  my ($self) = @_;
  return File::Spec->catfile($self->{port}, 'cmd', 'dravocc_gnu');
}

# The files of a component test: harness source, test description, results
# and harness object, named after the node's intermediate file
# ($DVU_INTERMEDIATE_FILE, "T" and the test's name) in the intermediate
# directory.
sub test_files {
  my ($self, $language) = @_;
  my $name = $self->value('DVU_INTERMEDIATE_FILE');
  $self->fail('the environment names no intermediate file ($DVU_INTERMEDIATE_FILE)') if $name eq '';
  $name =~ s/\.[^.\/]*\z//;
  # The name comes from the node's name: only its last part names files.
  my ($dir, $file) = $name =~ m{\A(.*/)?([^/]*)\z};
  $file = $self->file_name($file);
  my $root = defined $dir ? File::Spec->rel2abs($dir . $file) : File::Spec->catfile($self->directory('INTDIR'), $file);
  return {
    harness => $root . ($language eq 'CPP' ? '.cpp' : '.c'),
    tdc => "$root.tdc",
    rio => "$root.rio",
    root => $root,
    object => "$root." . $self->object_extension,
  };
}

# A text made a file name as the studio makes one: the characters
# / + * ? ~ | , : " ' ` and blank become "_".
sub file_name {
  my ($self, $text) = @_;
  $text =~ s{[/+*?~|,:"'` ]}{_}g;
  return $text;
}

sub object_extension {
  my ($self) = @_;
  my $ext = $self->value('OBJEXT');
  $ext = $self->ini('OBJEXT', 'o') if $ext eq '';
  $ext =~ s/^\.//;
  return $ext;
}

# Runs a command (words, no shell) in the current directory and returns its
# exit status; a program killed by a signal counts as status 128 + signal,
# one that cannot be started as 127. With DRAVOSTUDIO_VERBOSE the command
# is shown.
sub run {
  my ($self, @command) = @_;
  my %env;
  %env = %{shift @command} if ref $command[0] eq 'HASH';
  print join(' ', map { shell_word($_) } @command), "\n" if $ENV{DRAVOSTUDIO_VERBOSE};
  local @ENV{keys %env} = values %env;
  my $status = system { $command[0] } @command;
  return 127 if $status == -1;
  return 128 + ($? & 127) if $? & 127;
  return $? >> 8;
}

# A word as a POSIX shell would need it, for display only.
sub shell_word {
  my ($word) = @_;
  return $word if $word =~ m{\A[A-Za-z0-9_./=,:+@%-]+\z};
  $word =~ s/'/'\\''/g;
  return "'$word'";
}

# Notes a file produced by this run in the studio log: its kind padded to
# three characters, a blank and its absolute path.
sub produced {
  my ($self, $kind, $file) = @_;
  my $log = $self->value('LOGFILENAME');
  return if $log eq '';
  my $path = File::Spec->rel2abs($file);
  open my $fh, '>>', $log or $self->fail("cannot write the studio log $log: $!");
  printf $fh "%-3s %s\n", $kind, $path;
  close $fh or $self->fail("cannot write the studio log $log: $!");
}

# A step's message on the console, prefixed by the script's name.
sub note {
  my ($self, @text) = @_;
  print "$self->{script}: ", @text, "\n";
}

sub warning {
  my ($self, @text) = @_;
  print "$self->{script}: warning: ", @text, "\n";
}

# Reports a failed step; the script goes on to its end but exits with 1.
sub error {
  my ($self, @text) = @_;
  print STDERR "$self->{script}: error: ", @text, "\n";
  $self->{failed} = 1;
  return 0;
}

# Ends the script at once with status 1.
sub fail {
  my ($self, @text) = @_;
  print STDERR "$self->{script}: error: ", @text, "\n";
  exit 1;
}

sub failed { $_[0]{failed} }

# Ends the script: 0 when every step it ran completed.
sub finish {
  my ($self) = @_;
  exit($self->{failed} ? 1 : 0);
}

1;
