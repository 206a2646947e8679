#!/usr/bin/perl
# What dvsagtd refuses or closes: a wrong secret, a skipped challenge,
# strangers on its side ports, overlong lines, silent peers, users the
# access file refuses, too many sessions, a key file others may read; and
# STOP takes a program's whole process group with it.
use strict;
use warnings;
use FindBin;
use lib $FindBin::Bin;
use AgentTest;
use Digest::SHA qw(hmac_sha256_hex);
use File::Temp qw(tempdir);
use IO::Socket::INET;

$SIG{PIPE} = 'IGNORE';
my $user = scalar getpwuid($>);
my $agent = start_agent(wait => 1000, idle => 1000);
my $port = $agent->{port};

sub check { my ($ok, $what) = @_; fail_test($what) unless $ok; print(($ok ? 'ok' : 'not ok') . " - $what\n"); }
sub hello { my $s = connect_plain($port); my $h = read_line($s); return $s; }

# A wrong secret: the agent's challenge line comes, the wrong answer closes.
{
  my $s = hello();
  send_raw($s, 'CHAL ' . ('ab' x 32) . "\r\n");
  my $c = read_line($s) // '';
  send_raw($s, 'RESP ' . hmac_sha256_hex('x', 'not the secret') . "\r\n");
  check($c =~ /^215 / && expect_closed($s, 3), 'a wrong secret closes the session');
}
# Skipping the challenge: the greeting alone, or any command, closes.
for my $first ("USR $user", 'HELP', 'EXEC /bin/true', 'CHAL short', 'RESP ' . ('0' x 64)) {
  my $s = hello();
  send_raw($s, "$first\r\n");
  my $r = read_line($s, 3);
  check(!defined $r && expect_closed($s, 3), "'$first' before the challenge closes without a reply");
}
# After the challenge, only the greeting is taken.
{
  my ($s) = open_session($port);
  send_raw($s, "PORT\r\n");
  check(!defined read_line($s, 3) && expect_closed($s, 3), 'a command before the greeting closes');
}
# A silent peer, and one that leaves a line unfinished, are closed.
{
  my $s = hello();
  my $t = time;
  check(expect_closed($s, 5) && time - $t < 4, 'a peer silent during the challenge is closed');
  my ($a) = open_session($port, $user);
  send_raw($a, 'HEL');
  check(expect_closed($a, 5), 'a line left unfinished is closed');
}
# A 10 MB line is refused long before its end.
{
  my ($s) = open_session($port, $user);
  my $chunk = 'x' x 65536;
  my $sent = 0;
  for (1 .. 160) { last unless defined syswrite $s, $chunk; $sent += 65536; }
  check(expect_closed($s, 5), "a 10 MB line closes the session (sent $sent bytes before the close)");
}
# Strangers on the trace and data ports: no token, a wrong token.
{
  my ($s, $token) = open_session($port, $user);
  send_raw($s, "PORT\r\nPFTP\r\n");
  my ($tp) = (read_line($s) // '') =~ /%(\d+)/;
  my ($dp) = (read_line($s) // '') =~ /%(\d+)/;
  send_raw($s, "TRWA\r\n");
  my $stranger = connect_side($tp, '0' x 64);
  check((read_line($s, 4) // '') eq '525 establish trace port failed', 'a trace connection with a wrong token is refused');
  check(expect_closed($stranger, 2), 'the stranger is closed');
  send_raw($s, "TRWA\r\n");
  my $silent = connect_side($tp);
  my $trace = connect_side($tp, $token);
  check((read_line($s, 4) // '') eq '225 trace port established', 'the right token is taken after a silent stranger');
  # Nobody comes: every accept gives up at its deadline.
  for (['TRWA', '525 establish trace port failed'], ['PUTF y.txt', '531 receive file failed'],
       ['GETF /etc/hostname', '530 send file failed']) {
    my ($command, $reply) = @$_;
    my $t = time;
    send_raw($s, "$command\r\n");
    my $r = read_line($s, 5) // '(nothing)';
    check($r eq $reply && time - $t <= 3, "$command without a connection gives up: $r");
  }
  send_raw($s, "PUTF x.txt\r\n");
  my $d = connect_side($dp, 'f' x 64);
  send_raw($d, "stolen\r\n");
  close $d;
  check((read_line($s, 4) // '') eq '531 receive file failed' && !-e "$agent->{dir}/work/x.txt",
        'a data connection with a wrong token writes nothing');
  send_raw($s, "GETF /etc/hostname\r\n");
  $d = connect_side($dp);
  check((read_line($s, 4) // '') eq '530 send file failed' && read_bytes($d, 10, 1) eq '', 'GETF sends nothing to a stranger');
  # STOP takes the group: a grandchild of the started program goes too.
  my $pidfile = "$agent->{dir}/work/grandchild";
  send_raw($s, "TROF\r\n");
  read_line($s);
  send_raw($s, "EXEC /bin/sh -c 'sleep 31 & echo \$! > $pidfile; wait'\r\n");
  my $r = read_line($s) // '';
  select undef, undef, undef, 0.5;
  open my $f, '<', $pidfile;
  my $gc = $f ? <$f> : 0;
  chomp $gc if $gc;
  send_raw($s, "STOP 1\r\n");
  my $stop = read_line($s) // '';
  select undef, undef, undef, 0.3;
  my $state = '';
  if ($gc && open my $st, '<', "/proc/$gc/stat") { ($state) = (<$st> =~ /\) (\S)/); }
  check($r eq '261 child process launched : %1' && $stop eq '265 child process killed : %1 (%137)' && $gc
        && ($state eq '' || $state eq 'Z'), "STOP kills the process group ($stop; grandchild state '$state')");
  # A session told to stop takes its programs with it.
  my $pf2 = "$agent->{dir}/work/program";
  send_raw($s, "EXEC /bin/sh -c 'echo \$\$ > $pf2; exec sleep 32'\r\n");
  read_line($s);
  select undef, undef, undef, 0.5;
  open my $g, '<', $pf2;
  my $program = $g ? <$g> : 0;
  chomp $program if $program;
  my $session = 0;
  if ($program && open my $ps, '<', "/proc/$program/stat") { ($session) = (<$ps> =~ /\) \S (\d+)/); }
  kill 'TERM', $session if $session;
  check($session && expect_closed($s, 3), 'a session told to stop closes its connection');
  select undef, undef, undef, 0.3;
  my $left = '';
  if ($program && open my $st, '<', "/proc/$program/stat") { ($left) = (<$st> =~ /\) (\S)/); }
  check($program && ($left eq '' || $left eq 'Z'), "its program is stopped (state '$left')");
}
# The access file: rules by address; the agent's own user from its machine.
{
  open my $ini, '>', "$agent->{dir}/dvsagtd.ini";
  print $ini "+ -\n+ +alice\n10.9.9.9 +bob\nbroken\n";
  close $ini;
  for ([alice => 1], [bob => 0], [$user => 1], [mallory => 0]) {
    my ($name, $want) = @$_;
    my ($s) = open_session($port);
    send_raw($s, "USR $name\r\n");
    my $r = read_line($s) // '';
    my $closed = $want ? 1 : expect_closed($s, 3);
    check(($want ? $r eq '310 access authorized.' : $r eq '533 user is not allowed to connect') && $closed,
          "user $name is " . ($want ? 'admitted' : 'refused and closed'));
    close $s;
  }
}
stop_agent($agent);
# Loopback only, unless an interface is named.
my ($outside) = grep { /^\d+\.\d+\.\d+\.\d+$/ && !/^127\./ } split ' ', `hostname -I 2>/dev/null` // '';
if ($outside) {
  my $a = start_agent();
  my $s = IO::Socket::INET->new(PeerAddr => $outside, PeerPort => $a->{port}, Proto => 'tcp', Timeout => 2);
  check(!$s, "not reachable on $outside by default");
  stop_agent($a);
  $a = start_agent(args => ["-LISTEN=127.0.0.1,$outside"]);
  local $AgentTest::HOST = $outside;
  my ($t, $token) = eval { open_session($a->{port}, $user) };
  check($t, "reachable on $outside when named");
  if ($t) {
    send_raw($t, "PORT\r\nTRWA\r\n");
    my ($tp) = (read_line($t) // '') =~ /%(\d+)/;
    my $trace = connect_side($tp, $token);
    check((read_line($t) // '') eq '225 trace port established', 'the trace port listens where the supervisor came from');
  }
  stop_agent($a);
} else {
  print "ok - # skip: no address beyond loopback\n";
}
# Without an access file location every greeting is refused.
{
  local $ENV{KOLVANEDIR};
  delete $ENV{KOLVANEDIR};
  my $a = start_agent(args => ['-MAXSESSIONS=1'], env_clear => 1);
  my ($s) = open_session($a->{port});
  send_raw($s, "USR $user\r\n");
  check((read_line($s) // '') eq '533 user is not allowed to connect', 'no access file location: refused');
  close $s;
  select undef, undef, undef, 0.5;
  # One session at a time: the second connection is turned away.
  my $one = connect_plain($a->{port});
  read_line($one);
  my $two = connect_plain($a->{port});
  my $r = read_line($two) // '';
  check($r =~ /^421 / && expect_closed($two, 3), "sessions are capped ($r)");
  stop_agent($a);
}
# A key file others may read stops the agent at once.
{
  my $dir = tempdir('dvsagt-XXXXXX', TMPDIR => 1, CLEANUP => 1);
  open my $k, '>', "$dir/key"; print $k "a secret long enough here\n"; close $k;
  chmod 0644, "$dir/key";
  my $out = `dvsagtd -KEY=$dir/key 0 2>&1`;
  check($? >> 8 == 1 && $out =~ /chmod 600/, 'a key file readable by others is refused');
  $out = `dvsagtd 2>&1`;
  check($? >> 8 == 1 && $out eq "Kolvane-I-USAGE: dvsagtd.exe <TCP port number> \n", 'usage without a port');
}
exit($AgentTest::FAILED ? 1 : 0);
