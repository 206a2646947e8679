# A stand-in for the studio's project tree, enough to build and run one
# component-testing node (or object-testing node) the way the studio does:
# each child (test script, sources) runs its port script with a build
# environment, then the node runs UnitTesting.pl (Hexorin.pl) for its build
# stages and again for its execution stages.
# Before each run the environment file is written (StudioPerlGen); after a
# successful run the studio log is read, its files registered under their
# kinds and the log deleted; the environment file is deleted in any case.
package StudioNodes;
use strict;
use warnings;
use File::Spec;
use POSIX ();
use StudioPerlGen;

# new(install => { home, bin, scripts, plugins, verbose }, perl => interpreter,
#     targets => [port directories], console => sub { line })
sub new {
  my ($class, %args) = @_;
  my $self = bless { %args, quid => 0 }, $class;
  $self->{install}{packages} = {};
  for my $dir (@{$args{targets} // []}) {
    my $p = StudioPerlGen::read_package($dir) or die "no target package in $dir\n";
    $self->{install}{packages}{$p->{path}} = $p;
  }
  $self->{console} //= sub { print @_ };
  return $self;
}

# A project in a directory; its items resolve relative paths there.
sub project {
  my ($self, %args) = @_;
  return { name => $args{name}, directory => File::Spec->rel2abs($args{directory}), quid => ++$self->{quid} };
}

# A configuration named $name taking the port $port, with settings on top.
sub configuration {
  my ($self, $name, $port, %settings) = @_;
  my $config = StudioPerlGen::new_configuration($name);
  my $package = $self->{install}{packages}{$port} or die "no installed target package $port\n";
  StudioPerlGen::take_package($config, $package);
  $config->{settings}{$_} = $settings{$_} for keys %settings;
  return $config;
}

# A node of a kind under a parent (a project or a node); children share the
# parent's configuration.
sub node {
  my ($self, $parent, %args) = @_;
  my $project = $parent->{project} // $parent;
  my %node = (%args, quid => ++$self->{quid}, project => $project, install => $self->{install}, outputs => {},
              children => [], parent => $parent->{kind} ? $parent : undef);
  $node{config} //= $parent->{config};
  my $script = { unit_testing => 'UnitTesting.pl', object_testing => 'Hexorin.pl', test_script => 'TestScript.pl',
                 source => 'Source.pl' }->{$args{kind}};
  $node{script} = $script;
  push @{$parent->{children}}, \%node if $parent->{kind};
  return \%node;
}

# Builds a test node (its children, then itself) and, when that succeeds,
# executes it. Returns 1 when every script ended with status 0.
sub build_and_run {
  my ($self, $test) = @_;
  my $flags = StudioPerlGen::int_setting($test, 'executionFlag');
  for my $child (@{$test->{children}}) {
    next if $child->{excluded};
    $self->run_script($child, $flags & ~0x30) or return 0;
  }
  $self->run_script($test, $flags & ~0x30) or return 0;
  return $self->run_script($test, ($flags | 0x10) & ~0xF);
}

# Runs the node's script with the execution flags of the step.
sub run_script {
  my ($self, $node, $flags) = @_;
  my $dir = StudioPerlGen::directory($node);
  my $env = File::Spec->catfile($dir, "environment_node$node->{quid}.pl");
  my $settings = $node->{config}{settings};
  my $saved = $settings->{executionFlag};
  $settings->{executionFlag} = $flags;
  eval { StudioPerlGen::write_environment($env, $node) };
  $settings->{executionFlag} = $saved;
  die $@ if $@;
  my $package = $self->{install}{packages}{StudioPerlGen::text($node, 'targetPath')};
  my $script = File::Spec->catfile($package->{full_path}, $node->{script});
  my $pid = open(my $output, '-|') // die "cannot start $self->{perl}: $!\n";
  if (!$pid) {
    # The child runs the script in the node's directory, both outputs to the console.
    $| = 1;
    open STDERR, '>&', \*STDOUT or POSIX::_exit(127);
    chdir $dir or do { print "cannot enter $dir: $!\n"; POSIX::_exit(127) };
    { exec { $self->{perl} } $self->{perl}, $script, $env, $node->{name} }
    print "cannot start $self->{perl}: $!\n";
    POSIX::_exit(127);
  }
  $self->{console}->($_) while <$output>;
  close $output;
  my $status = $? >> 8 || ($? & 127 ? 128 + ($? & 127) : 0);
  unlink $env;
  $node->{result} = $status;
  $self->read_log($node) if $status == 0;
  return $status == 0;
}

# Registers the files of the node's studio log under their kinds (the first
# three characters of a line, padding included) and deletes the log.
sub read_log {
  my ($self, $node) = @_;
  my $log = StudioPerlGen::log_file_name($node);
  open my $fh, '<', $log or return;
  while (my $line = <$fh>) {
    chomp $line;
    next if length $line < 5;
    my ($kind, $path) = (substr($line, 0, 3), substr($line, 4));
    my $files = $node->{outputs}{$kind} //= [];
    push @$files, $path unless grep { $_ eq $path } @$files;
  }
  close $fh;
  unlink $log;
}

# The files of a kind the node and its children registered.
sub files {
  my ($self, $node, $kind) = @_;
  return StudioPerlGen::out_files($node, $kind);
}

1;
