#!/usr/bin/perl
# A misbehaving agent for the supervisor's tests: it passes the challenge on
# the key file's secret (or not), opens the session, then does what its
# first argument says, and writes its port into the file named second:
#   wrong-proof   answers the challenge with a wrong proof
#   control       asks for a rendezvous whose name holds a control character
#   long-line     sends 10 MB without a line end
#   unknown       sends the reply 500
#   silent        says hello and nothing more
use strict;
use warnings;
use IO::Socket::INET;
use Digest::SHA qw(hmac_sha256_hex);

$SIG{PIPE} = 'IGNORE';
my ($mode, $port_file) = @ARGV;
open my $k, '<', $ENV{DVS_KEYFILE} or die "key: $!\n";
my $secret = <$k>;
$secret =~ s/\r?\n$//;
my $server = IO::Socket::INET->new(LocalAddr => '127.0.0.1', LocalPort => 0, Listen => 5, ReuseAddr => 1) or die "$!\n";
{ open my $p, '>', "$port_file.tmp" or die; print $p $server->sockport, "\n"; close $p; rename "$port_file.tmp", $port_file; }
my $c = $server->accept or die;
$c->autoflush(1);
sub line { my $l = <$c> // exit 0; $l =~ s/\r?\n$//; return $l; }
print $c "210 hello, please to meet you.\r\n";
if ($mode eq 'silent') { 1 while <$c>; exit 0; }
my ($ns) = line() =~ /^CHAL (\w+)$/ or die "no challenge\n";
my $na = 'ab' x 32;
my $proof = hmac_sha256_hex("dvsagtd:$ns:$na", $secret);
$proof = reverse $proof if $mode eq 'wrong-proof';
print $c "215 challenge : $na $proof\r\n";
line();
print $c "216 challenge passed\r\n";
line();
print $c "310 access authorized.\r\n";
line(); line();
print $c "222 TRACE port : %0\r\n226 FTP port : %0\r\n";
line();
print $c "225 trace port established\r\n";
if ($mode eq 'control') { print $c "601 wait rendezvous : r\x01\r\n"; }
elsif ($mode eq 'long-line') { print $c 'x' x (1024 * 1024) for 1 .. 10; }
elsif ($mode eq 'unknown') { print $c "500 command unknown : X\r\n"; }
1 while <$c>;
