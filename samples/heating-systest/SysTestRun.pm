# What the runs of the sample system test share: two agents on loopback on
# ports the system chooses, the sample copied with its planted fault, and
# what the testers' report data say.
package SysTestRun;
use strict;
use warnings;
use File::Copy qw(copy);
use File::Path qw(make_path);
use File::Spec;
use POSIX ();

# The sample's files, copied into a project folder.
our @FILES = qw(boiler.c boiler.h heating.pts);

sub copy_sample {
  my ($sample, $dir) = @_;
  make_path($dir);
  for my $f (@FILES) {
    copy(File::Spec->catfile($sample, $f), $dir) or die "cannot copy $f: $!\n";
  }
}

# Starts $count agents (dvsagtd of the staged tree) on loopback, each in a
# folder host<i> of $work and a process group of its own, sharing a key
# file readable by its owner only; the supervisor finds it through
# DVS_KEYFILE. Returns the agents: [{ port, pid }].
sub start_agents {
  my ($work, $count) = @_;
  my $key = File::Spec->catfile($work, 'dvs.key');
  open my $fh, '>', $key or die "$key: $!\n";
  print $fh "the key of the sample system test\n";
  close $fh;
  chmod 0600, $key;
  my $access = File::Spec->catfile($work, 'dvsagtd.ini');
  open $fh, '>', $access or die "$access: $!\n";
  print $fh "+ +\n";
  close $fh;
  $ENV{DVS_KEYFILE} = $key;
  my @agents;
  for my $i (1 .. $count) {
    my $dir = File::Spec->catdir($work, "host$i");
    make_path($dir);
    my $out = File::Spec->catfile($work, "agent$i.out");
    my $pid = fork // die "cannot fork: $!\n";
    if (!$pid) {
      POSIX::setsid();
      chdir $dir or POSIX::_exit(127);
      open STDOUT, '>', $out or POSIX::_exit(127);
      open STDERR, '>&', \*STDOUT or POSIX::_exit(127);
      exec 'dvsagtd', "-KEY=$key", "-ACCESS=$access", '0' or POSIX::_exit(127);
    }
    my $port;
    for (1 .. 200) {
      if (open my $in, '<', $out) {
        local $/;
        my $text = <$in> // '';
        ($port) = $text =~ /listening on port (\d+)/;
      }
      last if $port || waitpid($pid, POSIX::WNOHANG()) == $pid;
      select undef, undef, undef, 0.05;
    }
    unless ($port) {
      stop_agents(@agents);
      die "agent $i did not start: see $out\n";
    }
    push @agents, { port => $port, pid => $pid };
  }
  return @agents;
}

# Stops the agents and their sessions (their process groups).
sub stop_agents {
  for my $agent (@_) {
    kill 'TERM', -$agent->{pid};
    waitpid $agent->{pid}, 0;
  }
}

# The checks that failed in report data files (.rod), each named
# "instance/scenario/check": the call or variable the check belongs to.
sub failed_checks {
  my (@rods) = @_;
  my @failed;
  for my $rod (@rods) {
    open my $fh, '<', $rod or die "cannot read $rod: $!\n";
    my ($instance, @scenarios, $call) = ('');
    while (my $line = <$fh>) {
      my ($code, @fields) = ($line =~ /^(\w\w) /, $line =~ /"((?:[^"]|"")*)"/g);
      next unless $code;
      if ($code eq 'IE') { $instance = $fields[2] }
      elsif ($code eq 'DS') { push @scenarios, $fields[0] }
      elsif ($code eq 'FS') { pop @scenarios }
      elsif ($code eq 'DA') { $call = $fields[1] }
      elsif ($code eq 'PA' && $fields[0] eq '1') { push @failed, join('/', $instance, $scenarios[-1] // '', $call // '') }
      elsif ($code eq 'PQ' && $fields[0] eq '1') { push @failed, join('/', $instance, $scenarios[-1] // '', $fields[1]) }
    }
    close $fh;
  }
  return @failed;
}

# The rendezvous the supervisor's listing says were met, in order.
sub rendezvous_met {
  my ($listing) = @_;
  open my $fh, '<', $listing or return ();
  return map { /MEETINGAT,\s+Rendezvous (\S+)/ ? $1 : () } <$fh>;
}

# What the report library makes of a report document, through the outline
# program of the build's development programs beside the staged tree.
sub report_read_back {
  my ($stage, $document) = @_;
  my $outline = File::Spec->catfile($stage, '..', 'devbin', 'xrd-outline');
  return 'not read back (no xrd-outline in the build)' unless -x $outline;
  open my $fh, '-|', $outline, $document or return "not read back: $!";
  my %states;
  while (<$fh>) {
    ++$states{$1} if /^\s*node [^|]*\|[^|]*\|(ok|ko|NE)\|/;
  }
  close $fh;
  return 'refused by the report library' if $?;
  return sprintf 'read back by the report library: %d node(s) ok, %d ko', $states{ok} // 0, $states{ko} // 0;
}

# What the trace core reads of a sequence-diagram trace: its lifelines and
# the number of its messages and rendezvous.
sub trace_read_back {
  my ($stage, $tsf, $tdf) = @_;
  my $dump = File::Spec->catfile($stage, '..', 'devbin', 'tdfdump');
  return 'not read back (no tdfdump in the build)' unless -x $dump;
  open my $fh, '-|', $dump, $tsf, $tdf or return "not read back: $!";
  my (@lifelines, $messages, $meetings);
  while (<$fh>) {
    push @lifelines, $1 if /^instance (\S+?)#/;
    ++$messages if /^message /;
    ++$meetings if /^synchronisation /;
  }
  close $fh;
  return 'refused by the trace core' if $?;
  return sprintf 'read by the trace core: lifelines %s, %d message(s), %d rendezvous mark(s)', join(' ', @lifelines),
    $messages // 0, $meetings // 0;
}

1;
