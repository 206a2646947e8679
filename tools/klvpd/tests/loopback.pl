#!/usr/bin/perl
# Runs klvpd as a real process and feeds it through real TCP clients on the
# loopback address (Perl sockets and socat):
#  - one fixture stream sent in 1-byte writes and in 64 KiB writes gives the
#    same result and status files, byte for byte (fixed clock and TZ);
#  - two clients connected at once keep their lines whole;
#  - a 10 MB line and 1000 connections leave the receiver running, its
#    memory bounded;
#  - in one-shot mode the receiver ends after the last client, not the first.
# Usage: loopback.pl KLVPD WORK-DIR
use strict;
use warnings;
use IO::Socket::INET;
use Socket qw(IPPROTO_TCP TCP_NODELAY);
use File::Path qw(make_path remove_tree);
use Time::HiRes qw(sleep time);
use POSIX qw(:sys_wait_h);

my ($klvpd, $work) = @ARGV;
die "usage: loopback.pl KLVPD WORK-DIR\n" unless defined $work;
remove_tree($work);
make_path($work);
$ENV{TZ} = 'UTC';
$ENV{KLVPD_TEST_CLOCK} = '1700000000';
$ENV{QT_QPA_PLATFORM} = 'offscreen';

my $failures = 0;
sub check {
  my ($ok, $what) = @_;
  print(($ok ? "ok" : "not ok") . " - $what\n");
  $failures++ unless $ok;
  return $ok;
}

sub free_port {
  my $s = IO::Socket::INET->new(LocalAddr => '127.0.0.1', LocalPort => 0, Listen => 1, ReuseAddr => 1)
    or die "no free port: $!";
  my $port = $s->sockport;
  close $s;
  return $port;
}

# Starts klvpd in a folder of its own; returns (pid, port).
sub start_receiver {
  my ($dir, @options) = @_;
  make_path($dir);
  my $port = free_port();
  my $pid = fork() // die "fork: $!";
  if ($pid == 0) {
    chdir $dir or die "chdir $dir: $!";
    open(STDOUT, '>', 'klvpd.out');
    open(STDERR, '>', 'klvpd.err');
    exec($klvpd, '-p', $port, @options) or die "exec $klvpd: $!";
  }
  # Listening is seen in the kernel's socket table: a probing connection would
  # count as a client.
  my $hex = sprintf(':%04X ', $port);
  for (1 .. 200) {
    open(my $t, '<', '/proc/net/tcp') or die "/proc/net/tcp: $!";
    my $listening = grep { index($_, $hex) >= 0 && (split ' ')[3] eq '0A' } <$t>;
    close $t;
    return ($pid, $port) if $listening;
    last if waitpid($pid, WNOHANG) == $pid;
    sleep 0.05;
  }
  die "klvpd did not listen on port $port\n";
}

sub client {
  my ($port) = @_;
  my $s = IO::Socket::INET->new(PeerAddr => '127.0.0.1', PeerPort => $port, Proto => 'tcp')
    or die "connect: $!";
  setsockopt($s, IPPROTO_TCP, TCP_NODELAY, 1);
  binmode $s;
  return $s;
}

# Waits for the receiver to end by itself; its exit status, or undef after `limit` seconds.
sub wait_end {
  my ($pid, $limit) = @_;
  my $end = time + $limit;
  while (time < $end) {
    return $? >> 8 if waitpid($pid, WNOHANG) == $pid;
    sleep 0.05;
  }
  return undef;
}

sub stop_receiver {
  my ($pid) = @_;
  kill 'TERM', $pid;
  waitpid($pid, 0);
}

sub slurp {
  my ($f) = @_;
  open(my $h, '<:raw', $f) or return '<missing>';
  local $/;
  return scalar <$h>;
}

sub rss_kb {
  my ($pid) = @_;
  open(my $h, '<', "/proc/$pid/status") or return 0;
  while (<$h>) { return $1 if /^VmRSS:\s+(\d+)/; }
  return 0;
}

# The fixture: every kind, noise outside records, lines cut by records, an
# empty line, a non-ASCII byte, time-stamped lines.
my $fixture = "noise before^A12\nA13\n^between^PT\nPT 12 ab\nQD 3 4\nDT 7\nNT\n^"
  . "^CI 1\nZZ1\nME 2\n\nfb1 ok\n^^A1" . "4 cut\n^^tn2\n\xe9t\xe9\nDRAVO Gravenel run\nPU 1\nQT 2\n^";
$fixture .= "^A$_ line $_\nCI $_\nPT $_\n^" for 1 .. 300;
open(my $fx, '>:raw', "$work/fixture.bin") or die;
print $fx $fixture;
close $fx;

my @files = qw(testing.rio scourellt.tmf tallornlt.tzf dravocov.tio tracer.tdf dvlout.rej klvpd.log);

sub run_fixture {
  my ($name, $send) = @_;
  my $dir = "$work/$name";
  my ($pid, $port) = start_receiver($dir, '-s', '-o');
  $send->($port);
  my $status = wait_end($pid, 10);
  check(defined $status && $status == 0, "$name: one-shot receiver ended with 0");
  return { map { $_ => slurp("$dir/$_") } @files };
}

my %runs;
$runs{bytes} = run_fixture('perl-1-byte', sub {
  my $s = client(shift);
  my $n = 0;
  for my $byte (split //, $fixture) {
    syswrite($s, $byte);
    sleep 0.0002 if ++$n % 64 == 0;
  }
  close $s;
});
$runs{blocks} = run_fixture('perl-64k', sub {
  my $s = client(shift);
  for (my $i = 0; $i < length $fixture; $i += 65536) { syswrite($s, substr($fixture, $i, 65536)); }
  close $s;
});
my $socat = -x '/usr/bin/socat' ? '/usr/bin/socat' : undef;
if ($socat) {
  for my $b (1, 65536) {
    $runs{"socat$b"} = run_fixture("socat-$b", sub {
      my $port = shift;
      system($socat, '-u', '-b', $b, "OPEN:$work/fixture.bin", "TCP:127.0.0.1:$port") == 0 or die "socat failed\n";
    });
  }
} else {
  print "# socat not installed: its runs are skipped\n";
}

my $ref = $runs{blocks};
for my $run (sort keys %runs) {
  for my $f (@files) {
    check($runs{$run}{$f} eq $ref->{$f}, "$run: $f is the same as with 64 KiB writes");
  }
}
check($ref->{'testing.rio'} =~ /\AA12\nA13\nfb1 ok\nA14 cut\ntn2\nDRAVO Gravenel run\nA1 line 1\n/,
      'test results in order, the cut line whole');
check($ref->{'scourellt.tmf'} =~ /\APT "" "Tue Nov 14 22:13:20 2023"\nPT 12 ab "Tue Nov 14 22:13:20 2023"\n/,
      'memory-profiling lines time-stamped');
check($ref->{'tallornlt.tzf'} eq "QD \"Tue Nov 14 22:13:20 2023\"\nQT 2\n", 'QD keeps only its time stamp');
check($ref->{'dravocov.tio'} eq "DT \"Tue Nov 14 22:13:20 2023\"\nNT\n", 'DT and NT in the coverage file');
check($ref->{'dvlout.rej'} eq "ZZ1\n\n\xe9t\xe9\n", 'rejected lines');
check($ref->{'klvpd.log'} eq "3 blocks have been rejected\n306 blocks have been written into the RIO file\n"
        . "2 blocks have been written into the TIO file\n302 blocks have been written into the TDF file\n"
        . "303 blocks have been written into the TMF file\n2 blocks have been written into the TZF file\n",
      'status file');

# Two clients at once, their writes interleaved byte by byte.
{
  my $dir = "$work/two-clients";
  my ($pid, $port) = start_receiver($dir);
  my ($a, $b) = (client($port), client($port));
  sleep 0.3;
  my $la = "^" . join('', map { "A$_ from the first client\n" } 1 .. 50) . "^";
  my $lb = "^" . join('', map { "B$_ from the second client\n" } 1 .. 50) . "^";
  my $longest = length($la) > length($lb) ? length($la) : length($lb);
  for my $i (0 .. $longest - 1) {
    syswrite($a, substr($la, $i, 1)) if $i < length $la;
    syswrite($b, substr($lb, $i, 1)) if $i < length $lb;
    sleep 0.0002 if $i % 32 == 0;
  }
  close $a;
  close $b;
  sleep 0.5;
  stop_receiver($pid);
  my @lines = split /\n/, slurp("$dir/testing.rio");
  my @bad = grep { !/^[AB]\d+ from the (first|second) client$/ } @lines;
  check(@lines == 100 && !@bad, 'two concurrent clients keep their lines whole');
  check(slurp("$dir/dvlout.rej") eq '<missing>', 'nothing rejected with two clients');
}

# A 10 MB line without end, then 1000 connections: the receiver stays up, bounded.
{
  my $dir = "$work/flood";
  my ($pid, $port) = start_receiver($dir);
  my $s = client($port);
  syswrite($s, "^");
  my $chunk = 'x' x 65536;
  for (1 .. 160) { my $off = 0; while ($off < length $chunk) { my $n = syswrite($s, $chunk, length($chunk) - $off, $off); last unless defined $n; $off += $n; } }
  syswrite($s, "\nA1 after\n^");
  my $rss_line = rss_kb($pid);
  my @many;
  for (1 .. 1000) {
    my $c = IO::Socket::INET->new(PeerAddr => '127.0.0.1', PeerPort => $port, Proto => 'tcp');
    push @many, $c if $c;
    syswrite($c, "^A$_\n^") if $c;
  }
  sleep 1;
  my $rss_many = rss_kb($pid);
  close $_ for @many;
  close $s;
  sleep 0.5;
  my $alive = waitpid($pid, WNOHANG) == 0;
  check($alive, 'receiver alive after a 10 MB line and 1000 connections');
  check($rss_line < 200_000 && $rss_many < 200_000, "memory stays bounded ($rss_line kB, $rss_many kB)");
  # A client after the flood is served as usual.
  my $late = client($port);
  syswrite($late, "^A999 late\n^");
  close $late;
  sleep 0.5;
  check(slurp("$dir/testing.rio") =~ /A999 late\n\z/, 'a client after the flood is served');
  check(length(slurp("$dir/dvlout.rej")) < 1_000_000, 'the long line is rejected, not kept whole');
  stop_receiver($pid) if $alive;
}

# One-shot: the first client's close does not end the receiver while another is connected.
{
  my $dir = "$work/oneshot";
  my ($pid, $port) = start_receiver($dir, '-o');
  my ($a, $b) = (client($port), client($port));
  syswrite($a, "^A1\n^");
  close $a;
  my $early = wait_end($pid, 1.5);
  check(!defined $early, 'one-shot receiver waits for the last client');
  syswrite($b, "^A2\n^");
  close $b;
  my $status = wait_end($pid, 5);
  check(defined $status && $status == 0, 'one-shot receiver ends with 0 after the last client');
  stop_receiver($pid) unless defined $status || defined $early;
  # A client that sends nothing still ends it.
  ($pid, $port) = start_receiver("$work/oneshot-empty", '-o');
  close client($port);
  $status = wait_end($pid, 5);
  check(defined $status && $status == 0, 'a silent client ends a one-shot receiver with 0');
}

print $failures ? "$failures check(s) failed\n" : "all checks passed\n";
exit($failures ? 1 : 0);
