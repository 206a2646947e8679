#!/usr/bin/perl
# A stand-in for the studio's command server: listens on loopback, writes
# the port into the file named by its first argument, takes one connection,
# records every line into the file named by its second argument and answers
# as the server does (ID, TDFBEGIN, TDF, TDFEND).
use strict;
use warnings;
use IO::Socket::INET;

# The supervisor closes after TDFEND without reading the last answers.
$SIG{PIPE} = 'IGNORE';

my ($port_file, $log_file) = @ARGV;
my $server = IO::Socket::INET->new(LocalAddr => '127.0.0.1', LocalPort => 0, Listen => 5, Proto => 'tcp', ReuseAddr => 1)
  or die "studio: $!\n";
open my $log, '>', $log_file or die "$log_file: $!\n";
$log->autoflush(1);
{ open my $p, '>', "$port_file.tmp" or die; print $p $server->sockport, "\n"; close $p; rename "$port_file.tmp", $port_file; }
my $c = $server->accept or die "studio: accept: $!\n";
$c->autoflush(1);
while (my $line = <$c>) {
  $line =~ s/\r?\n$//;
  print $log "$line\n";
  if ($line =~ /^ID /) { print $c "210 Hello DVSSPV\r\n"; }
  elsif ($line =~ /^TDFBEGIN (\d+)/) { print $c "210 Begin TDF on channel id:$1\r\n"; }
  elsif ($line =~ /^TDF \d+ /) { print $c "291 TDF line parsed.\r\n"; }
  elsif ($line =~ /^TDFEND (\d+)/) { print $c "210 End of TDF on channel id:$1\r\n"; }
  else { print $c "500 unknown command\r\n"; }
}
close $log;
