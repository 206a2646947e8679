#!/usr/bin/perl
# A base station program on loopback, driven by clients written here from
# the message format alone: connection, calls, hang-up and shut-down answers,
# zeros in both forms, messages split over two writes or sent two in one,
# an eleventh phone, a message that does not fit, phones that close or reset
# their connection. The station must answer each as the table says, keep
# serving the others, end with "retcode=0" on SIGTERM and report nothing
# from the sanitizers.
#
#   calls.pl STATION-PROGRAM
use strict;
use warnings;
use IO::Select;
use IO::Socket::INET;
use POSIX qw(:sys_wait_h);
use Socket qw(SOL_SOCKET SO_LINGER);
use Time::HiRes qw(sleep time);

my $program = shift or die "usage: calls.pl STATION-PROGRAM\n";
my $log = "station.$$.log";
my @failures;

# ---- the message format, written from its description ----

sub field_s { my ($t) = @_; return 'S' . chr(48 + length $t) . $t; }
sub field_i {
  my ($v, $phone_zero) = @_;
  return 'I0' if $v == 0 && $phone_zero;
  my $d = '';
  do { my $r = $v % 10; $r -= 10 if $v < 0 && $r > 0; $d .= chr(48 + $r); $v = ($v - $r) / 10; } while ($v != 0);
  return 'I' . chr(48 + length $d) . $d;
}
my %with_argument = map { $_ => 1 } ('CALL', 'ACCEPTED', 'BUSY', 'UNREACH', 'END');

# The length of the whole message at the start of $bytes, or undef while incomplete.
sub message_length {
  my ($bytes) = @_;
  my $pos = 0;
  my $field = sub {
    return undef if length($bytes) < $pos + 2;
    my $n = ord(substr($bytes, $pos + 1, 1)) - 48;
    $n = 0 if $n < 0;
    return undef if length($bytes) < $pos + 2 + $n;
    my $text = substr($bytes, $pos + 2, $n);
    $pos += 2 + $n;
    return $text;
  };
  my $command = $field->() // return undef;
  if ($with_argument{$command}) { defined $field->() or return undef; }
  defined $field->() or return undef;
  if ($command ne 'CNX RQ') { defined $field->() or return undef; }
  return $pos;
}

# ---- the station and its clients ----

sub free_port {
  my $s = IO::Socket::INET->new(LocalAddr => '127.0.0.1', LocalPort => 0, Listen => 1, ReuseAddr => 1) or die "$!\n";
  my $port = $s->sockport;
  close $s;
  return $port;
}

my ($pid, $port);
for my $try (1 .. 5) {
  $port = free_port();
  $pid = fork() // die "fork: $!\n";
  if ($pid == 0) {
    open STDOUT, '>', $log or die;
    open STDERR, '>&', \*STDOUT or die;
    $ENV{STATIONSIM_TURN_MS} = 5;
    exec $program, '127.0.0.1', $port or exit 127;
  }
  my $up;
  for (1 .. 100) {
    $up = IO::Socket::INET->new(PeerAddr => '127.0.0.1', PeerPort => $port) and last;
    last if waitpid($pid, WNOHANG) == $pid;
    sleep 0.05;
  }
  if ($up) { close $up; last; }
  undef $pid;
}
die "the station did not start\n" unless $pid;

sub client {
  my $s = IO::Socket::INET->new(PeerAddr => '127.0.0.1', PeerPort => $port) or die "connect: $!\n";
  $s->autoflush(1);
  return { sock => $s, buffer => '' };
}

# The next whole answer, "(closed)" at the end of the connection, or
# "(no answer)" after 5 seconds.
sub answer {
  my ($c) = @_;
  my $sel = IO::Select->new($c->{sock});
  my $deadline = time + 5;
  while (1) {
    if (defined(my $n = message_length($c->{buffer}))) { return substr($c->{buffer}, 0, $n, ''); }
    my $left = $deadline - time;
    return '(no answer)' if $left <= 0;
    next unless $sel->can_read($left);
    my $got = sysread($c->{sock}, my $chunk, 100);
    return '(closed)' if !$got;
    $c->{buffer} .= $chunk;
  }
}

sub send_bytes { my ($c, $bytes) = @_; syswrite($c->{sock}, $bytes) == length $bytes or die "write: $!\n"; }

sub check {
  my ($label, $got, $want) = @_;
  if ($got eq $want) { print "$label: $got\n"; }
  else { print "$label: $got, expected $want\n"; push @failures, $label; }
}

my $cnx_rq = field_s('CNX RQ') . field_i(20001018);
my $call = sub { my ($number, $phone_zero) = @_;
  field_s('CALL') . field_s($number) . field_i($phone_zero ? 0 : 20001018, $phone_zero) . field_i(6796) };

my $phone = client();
send_bytes($phone, $cnx_rq);
check('CNX RQ', answer($phone), 'S6CNX OKI10I46976');
send_bytes($phone, $call->('5550001'));
check('CALL 5550001', answer($phone), 'S8ACCEPTEDS75550001I881010002I46976');
send_bytes($phone, $call->('5550002'));
check('CALL 5550002', answer($phone), 'S4BUSYS75550002I881010002I46976');
send_bytes($phone, $call->('55500011'));
check('CALL 55500011', answer($phone), 'S4BUSYS855500011I881010002I46976');
send_bytes($phone, $call->('012345678901234567890'));
check('CALL of 21 digits', answer($phone), 'S4BUSYS' . chr(48 + 21) . '012345678901234567890I881010002I46976');
send_bytes($phone, field_s('END') . field_s('5550001') . field_i(20001018) . field_i(6796));
check('END', answer($phone), 'S0I10I10');
send_bytes($phone, $call->('5550001', 1));
check('CALL with a zero phone written "I0"', answer($phone), 'S8ACCEPTEDS75550001I10I46976');
send_bytes($phone, field_s('NYI') . field_i(-20001018) . field_i(-1));
check('NYI with negative numbers', answer($phone), 'S0I10I10');

my $message = $call->('5550001');
send_bytes($phone, substr($message, 0, 9));
sleep 0.2;
send_bytes($phone, substr($message, 9));
check('CALL split over two writes', answer($phone), 'S8ACCEPTEDS75550001I881010002I46976');
send_bytes($phone, $call->('5550001') . $call->('5550003'));
check('two CALLs in one write, first', answer($phone), 'S8ACCEPTEDS75550001I881010002I46976');
check('two CALLs in one write, second', answer($phone), 'S4BUSYS75550003I881010002I46976');

# Ten phones in all: an eleventh is refused, the ten are still served.
my @others = map { client() } 1 .. 9;
$_->{sock}->send('') for @others;
sleep 0.5;
my $eleventh = client();
check('an eleventh phone', answer($eleventh), '(closed)');
send_bytes($others[-1], $cnx_rq);
check('the tenth phone', answer($others[-1]), 'S6CNX OKI10I46976');

# A count byte of 79 says more than any field holds: that connection ends.
my $bad = $others[0];
send_bytes($bad, 'S' . chr(48 + 79) . ('x' x 79) . field_i(1));
check('a count byte of 79', answer($bad), '(closed)');
send_bytes($bad = $others[1], field_s('CALL') . 'S' . chr(48 + 22) . ('5' x 22) . field_i(1) . field_i(2));
check('a number of 22 digits', answer($bad), '(closed)');
send_bytes($bad = $others[2], 'X1x' . field_i(1));
check('no field at all', answer($bad), '(closed)');

# A phone that closes its connection, one that resets it in the middle of a
# message, and one that leaves before its answer is sent.
close $others[3]{sock};
my $reset = $others[4]{sock};
syswrite($reset, substr($cnx_rq, 0, 5));
setsockopt($reset, SOL_SOCKET, SO_LINGER, pack('II', 1, 0));
close $reset;
syswrite($others[5]{sock}, $cnx_rq);
setsockopt($others[5]{sock}, SOL_SOCKET, SO_LINGER, pack('II', 1, 0));
close $others[5]{sock};
syswrite($others[6]{sock}, $cnx_rq . $cnx_rq);
close $others[6]{sock};
sleep 0.5;

send_bytes($phone, $cnx_rq);
check('the first phone, after the others left', answer($phone), 'S6CNX OKI10I46976');
my $late = client();
send_bytes($late, $cnx_rq);
check('a new phone once there is room', answer($late), 'S6CNX OKI10I46976');
send_bytes($phone, field_s('SHUTDOWN') . field_i(20001018) . field_i(6796));
check('SHUTDOWN', answer($phone), 'S0I10I10');

kill 'TERM', $pid;
my $waited = 0;
while (waitpid($pid, WNOHANG) != $pid) {
  if (($waited += 0.05) > 10) { kill 'KILL', $pid; waitpid($pid, 0); push @failures, 'the station did not end'; last; }
  sleep 0.05;
}
my $status = $? >> 8;
open my $fh, '<', $log or die "$log: $!\n";
my @lines = <$fh>;
close $fh;
unlink $log;
my ($retcode) = grep { /^retcode=/ } @lines;
print "station ended: status $status, ", $retcode // "no retcode line\n";
push @failures, "status $status" if $status != 0;
push @failures, 'no "retcode=0"' unless ($retcode // '') eq "retcode=0\n";
push @failures, 'a sanitizer report' if grep { /Sanitizer|runtime error/ } @lines;
if (@failures) {
  print "station said: $_" for @lines;
  print "FAILED: $_\n" for @failures;
  exit 1;
}
exit 0;
