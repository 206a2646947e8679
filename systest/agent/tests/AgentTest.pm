# Helpers of the agent's tests: a key file, a running dvsagtd on a port of
# its own choosing, and supervisor-side connections that pass the challenge.
package AgentTest;
use strict;
use warnings;
use IO::Socket::INET;
use IO::Select;
use Digest::SHA qw(hmac_sha256_hex);
use File::Temp qw(tempdir);
use Exporter 'import';
use Fcntl qw(F_SETFD);
our @EXPORT = qw(start_agent stop_agent open_session connect_plain read_line send_raw read_bytes
                 expect_closed connect_side session_token fail_test);

our $SECRET = 'a shared secret of the test agents';
our $FAILED = 0;
our $HOST = '127.0.0.1';  # where the agent is reached

sub fail_test { print "FAIL: $_[0]\n"; $FAILED++; }

sub nonce { join '', map { sprintf '%02x', int rand 256 } 1 .. 32 }

# Starts dvsagtd in a fresh directory; returns a hash with port, dir, pid.
sub start_agent {
  my (%o) = @_;
  my $dir = tempdir('dvsagt-XXXXXX', TMPDIR => 1, CLEANUP => 1);
  my $key = "$dir/dvs.key";
  open my $k, '>', $key or die;
  print $k "$SECRET\n";
  close $k;
  chmod 0600, $key;
  mkdir "$dir/work";
  my @args = ("-KEY=$key", "-WAIT=" . ($o{wait} // 1500), "-IDLE=" . ($o{idle} // 1500), @{$o{args} // []}, 0);
  pipe my $r, my $w or die;
  my $pid = fork;
  if (!$pid) {
    close $r;
    open STDOUT, '>&', $w or die;
    open STDERR, '>', "$dir/agent.err" or die;
    chdir "$dir/work";
    # A descriptor the agent inherits must not reach the programs it starts.
    open my $inherited, '<', '/dev/null' or die;
    fcntl $inherited, F_SETFD, 0;
    $ENV{DVS_DIR} = $dir unless $o{env_clear};
    delete $ENV{DVS_DIR} if $o{env_clear};
    exec 'dvsagtd', @args or exit 127;
  }
  close $w;
  my $line = <$r>;
  die "dvsagtd did not start: " . ($line // 'nothing') unless defined $line && $line =~ /listening on port (\d+)/;
  return { port => $1, dir => $dir, pid => $pid, out => $r };
}

sub stop_agent {
  my ($a) = @_;
  kill 'TERM', $a->{pid};
  waitpid $a->{pid}, 0;
}

sub connect_plain {
  my ($port) = @_;
  my $s = IO::Socket::INET->new(PeerAddr => $HOST, PeerPort => $port, Proto => 'tcp') or die "connect: $!";
  binmode $s;
  $s->autoflush(1);
  ${*$s}{buf} = '';
  return $s;
}

sub send_raw { my ($s, $text) = @_; print $s $text; }

# Reads one line (without CR LF); undef on close or after `timeout` seconds.
sub read_line {
  my ($s, $timeout) = @_;
  my $end = time + ($timeout // 5);
  for (;;) {
    my $i = index ${*$s}{buf}, "\r\n";
    if ($i >= 0) {
      my $line = substr ${*$s}{buf}, 0, $i;
      substr(${*$s}{buf}, 0, $i + 2) = '';
      return $line;
    }
    my $left = $end - time;
    return undef if $left <= 0;
    return undef unless IO::Select->new($s)->can_read($left);
    my $n = sysread $s, my $chunk, 65536;
    return undef unless $n;
    ${*$s}{buf} .= $chunk;
  }
}

# Reads exactly `count` bytes, or what came before the peer closed.
sub read_bytes {
  my ($s, $count, $timeout) = @_;
  my $end = time + ($timeout // 5);
  while (length ${*$s}{buf} < $count) {
    my $left = $end - time;
    last if $left <= 0 || !IO::Select->new($s)->can_read($left);
    my $n = sysread $s, my $chunk, 65536;
    last unless $n;
    ${*$s}{buf} .= $chunk;
  }
  my $got = substr ${*$s}{buf}, 0, $count;
  substr(${*$s}{buf}, 0, length $got) = '';
  return $got;
}

# True when the peer closes within `timeout` seconds (what it sends is skipped).
sub expect_closed {
  my ($s, $timeout) = @_;
  my $end = time + ($timeout // 5);
  for (;;) {
    my $left = $end - time;
    return 0 if $left <= 0;
    return 0 unless IO::Select->new($s)->can_read($left);
    my $n = sysread $s, my $chunk, 65536;
    return 1 if !defined $n || $n == 0;
  }
}

# Connects and passes hello, challenge and greeting; returns the socket and
# the session token, or dies. `user` is the login to claim.
sub open_session {
  my ($port, $user) = @_;
  my $s = connect_plain($port);
  my $hello = read_line($s);
  die "no hello" unless defined $hello && $hello eq '210 hello, please to meet you.';
  my $ns = nonce();
  send_raw($s, "CHAL $ns\r\n");
  my $c = read_line($s) // die "no challenge";
  $c =~ /^215 challenge : ([0-9a-f]{64}) ([0-9a-f]{64})$/ or die "bad challenge line $c";
  my ($na, $proof) = ($1, $2);
  die "the agent's proof is wrong" unless $proof eq hmac_sha256_hex("dvsagtd:$ns:$na", $SECRET);
  send_raw($s, 'RESP ' . hmac_sha256_hex("dvsspv:$na:$ns", $SECRET) . "\r\n");
  my $ok = read_line($s) // '';
  die "challenge not passed: $ok" unless $ok eq '216 challenge passed';
  my $token = hmac_sha256_hex("session:$na:$ns", $SECRET);
  if (defined $user) {
    send_raw($s, "USR $user\r\n");
    my $r = read_line($s) // '';
    die "not admitted: $r" unless $r eq '310 access authorized.';
  }
  return ($s, $token);
}

# A side connection (trace or data) that presents `token` (when defined).
sub connect_side {
  my ($port, $token) = @_;
  my $s = connect_plain($port);
  send_raw($s, "$token\r\n") if defined $token;
  return $s;
}

1;
