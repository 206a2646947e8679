#!/usr/bin/perl
# A stand-in virtual tester that speaks the tester side of the agent's
# rendezvous and tester ports, driven by its arguments:
#   rdv NAME        waits at rendezvous NAME, prints "NAME Ok" or "NAME Ko"
#   leave NAME      asks for rendezvous NAME and leaves it at once
#   boot INSTANCE   opens the tester connection with its boot text
#   line TEXT       sends one line and prints the answer ("Ok", "Ko" or a line)
#   end INSTANCE    announces the end
#   lines N         sends N diagram lines, each answered (after boot)
#   rounds NAME N   meets at rendezvous NAME N times, prints the failures
# It finds its agent through DVS_PORT_RDV, DVS_PORT_TSTAGT and DVS_AGT_TOKEN.
use strict;
use warnings;
use IO::Socket::INET;

$| = 1;
my $token = $ENV{DVS_AGT_TOKEN} // '';
my $tester;

sub connect_to {
  my ($port) = @_;
  my $s = IO::Socket::INET->new(PeerAddr => '127.0.0.1', PeerPort => $port, Proto => 'tcp')
    or die "tester: cannot connect to $port: $!\n";
  print $s "$token\r\n";
  return $s;
}

sub answer {
  my ($s, $line) = @_;
  my $got = '';
  if ($line) {
    $got = <$s> // '';
    $got =~ s/\r?\n$//;
  } else {
    read($s, $got, 2);
  }
  return $got;
}

while (@ARGV) {
  my $what = shift @ARGV;
  my $arg = shift @ARGV // '';
  if ($what eq 'rdv' || $what eq 'leave') {
    my $s = connect_to($ENV{DVS_PORT_RDV});
    print $s "$arg\r\n";
    if ($what eq 'leave') { sleep 1; close $s; next; }
    my $got = answer($s, 0);
    print "$arg ", ($got eq '' ? 'closed' : $got), "\n";
  } elsif ($what eq 'boot') {
    $tester = connect_to($ENV{DVS_PORT_TSTAGT});
    print $tester "\"$arg\"\r\n";
    print "boot ", answer($tester, 0), "\n";
  } elsif ($what eq 'line') {
    print $tester "$arg\r\n";
    my $wants_line = $arg =~ /^(TIMEOUTRQST|STDIOLKAVAIL)/;
    print "$arg => ", answer($tester, $wants_line), "\n";
  } elsif ($what eq 'end') {
    print $tester "End_of \"$arg\"\r\n";
    print "end ", answer($tester, 0), "\n";
    close $tester;
  } elsif ($what eq 'lines') {
    for (1 .. $arg) { print $tester "TSF_notify 1 1 1\r\n"; answer($tester, 0); }
  } elsif ($what eq 'rounds') {
    my $count = shift @ARGV;
    my $failed = 0;
    for (1 .. $count) {
      my $s = connect_to($ENV{DVS_PORT_RDV});
      print $s "$arg\r\n";
      $failed++ if answer($s, 0) ne 'Ok';
      close $s;
    }
    print "rounds failed: $failed\n" if $failed;
  } elsif ($what eq 'sleep') {
    sleep $arg;
  }
}
