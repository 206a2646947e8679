#!/usr/bin/perl
# A stand-in for the Java profiling agent: connects to the memory-profiling
# viewer's snapshot server over TCP and does what its standard input says,
# one command a line, answering each with one line on standard output:
#   send TEXT   writes TEXT (no line end) to the server        -> "ok"
#   read N      reads exactly N bytes (5 s at most)            -> "got BYTES" or "timeout BYTES"
#   idle MS     reads for MS milliseconds, expecting nothing   -> "got BYTES" (empty when none)
#   close       closes the connection                          -> "ok"
# Usage: fake_agent.pl PORT
use strict;
use warnings;
use IO::Socket::INET;
use IO::Select;

$| = 1;
my ($port) = @ARGV;
my $sock = IO::Socket::INET->new(PeerAddr => '127.0.0.1', PeerPort => $port, Proto => 'tcp')
  or die "fake_agent: cannot connect to port $port: $!\n";
$sock->autoflush(1);
print "connected\n";

sub receive {
  my ($want, $ms) = @_;
  my $sel = IO::Select->new($sock);
  my $got = '';
  my $deadline = time + $ms / 1000;
  while (!defined $want || length $got < $want) {
    my $left = $deadline - time;
    last if $left <= 0;
    last unless $sel->can_read($left);
    my $n = sysread($sock, my $buf, defined $want ? $want - length $got : 4096);
    last unless $n;
    $got .= $buf;
  }
  return $got;
}

while (my $line = <STDIN>) {
  chomp $line;
  my ($cmd, $arg) = split / /, $line, 2;
  if ($cmd eq 'send') {
    syswrite($sock, $arg // '');
    print "ok\n";
  } elsif ($cmd eq 'read') {
    my $got = receive($arg, 5000);
    print((length $got == $arg ? 'got ' : 'timeout ') . $got . "\n");
  } elsif ($cmd eq 'idle') {
    print 'got ' . receive(undef, $arg) . "\n";
  } elsif ($cmd eq 'close') {
    close $sock;
    print "ok\n";
  } else {
    die "fake_agent: unknown command $cmd\n";
  }
}
