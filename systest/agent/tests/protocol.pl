#!/usr/bin/perl
# Drives a real dvsagtd through the command table of protocol.table, line
# by line and byte for byte, with real trace, data, tester and rendezvous
# connections on loopback.
#
# Table lines: "> text" sends text and CR LF; ">> text" sends text with \r
# \n \t \xHH escapes and no line end; "< text" expects exactly that reply;
# "<~ regex =NAME" expects a matching reply and keeps its first group as
# {NAME}; "! directive args" (see below); "#" comments. {WORK} is the
# agent's working directory, {USER} the login of the test.
use strict;
use warnings;
use FindBin;
use lib $FindBin::Bin;
use AgentTest;
use IO::Socket::INET;

$SIG{PIPE} = 'IGNORE';
my $table = shift // "$FindBin::Bin/protocol.table";
my $agent = start_agent();
my %var = (WORK => "$agent->{dir}/work", USER => scalar getpwuid($>));
my ($cmd, $token) = open_session($agent->{port}, $var{USER});
my (%tester, %rdv, $trace);

sub subst { my $t = shift; $t =~ s/\{(\w+)\}/exists $var{$1} ? $var{$1} : "{$1}"/ge; $t }
sub unescape {
  my $t = shift;
  $t =~ s/\\(r|n|t|x([0-9a-fA-F]{2})|\\)/$1 eq 'r' ? "\r" : $1 eq 'n' ? "\n" : $1 eq 't' ? "\t" : $1 eq '\\' ? '\\' : chr hex $2/ge;
  return $t;
}
sub slurp { open my $f, '<', $_[0] or return undef; local $/; binmode $f; my $t = <$f>; $t }

open my $in, '<', $table or die "$table: $!";
my $lineno = 0;
while (my $line = <$in>) {
  $lineno++;
  chomp $line;
  next if $line =~ /^\s*(#|$)/;
  my $where = "$table:$lineno";
  if ($line =~ /^>> (.*)$/) {
    send_raw($cmd, unescape(subst($1)));
  } elsif ($line =~ /^> ?(.*)$/) {
    send_raw($cmd, subst($1) . "\r\n");
  } elsif ($line =~ /^<~ (.*?)(?: =(\w+))?$/) {
    my ($re, $name) = ($1, $2);
    my $got = read_line($cmd) // '(nothing)';
    if ($got =~ /$re/) { $var{$name} = $1 if $name; }
    else { fail_test("$where: expected /$re/, got: $got"); }
  } elsif ($line =~ /^< ?(.*)$/) {
    my $want = subst($1);
    my $got = read_line($cmd) // '(nothing)';
    fail_test("$where: expected: $want\n      got:      $got") unless $got eq $want;
  } elsif ($line =~ /^! (\S+)\s*(.*)$/) {
    my ($d, $arg) = ($1, subst($2));
    if ($d eq 'trwa') {
      send_raw($cmd, "TRWA\r\n");
      $trace = connect_side($var{PORT_T}, $token);
    } elsif ($d eq 'trace-expect') {
      my $want = unescape($arg);
      my $got = read_bytes($trace, length $want);
      fail_test("$where: trace expected " . quotemeta($want) . ", got " . quotemeta($got)) unless $got eq $want;
    } elsif ($d eq 'put') {
      my ($name, $bytes) = split / /, $arg, 2;
      send_raw($cmd, "PUTF $name\r\n");
      my $s = connect_side($var{PORT_D}, $token);
      send_raw($s, unescape($bytes // ''));
      close $s;
    } elsif ($d eq 'put-bytewise') {
      my ($name, $bytes) = split / /, $arg, 2;
      send_raw($cmd, "PUTF $name\r\n");
      my $s = connect_side($var{PORT_D}, $token);
      for my $byte (split //, unescape($bytes)) {
        send_raw($s, $byte);
        select undef, undef, undef, 0.02;
      }
      close $s;
    } elsif ($d eq 'get') {
      my ($name, $bytes) = split / /, $arg, 2;
      send_raw($cmd, "GETF $name\r\n");
      my $s = connect_side($var{PORT_D}, $token);
      my $want = unescape($bytes // '');
      my $got = read_bytes($s, length($want) + 1);
      fail_test("$where: GETF sent " . quotemeta($got)) unless $got eq $want;
      close $s;
    } elsif ($d eq 'file') {
      my ($name, $bytes) = split / /, $arg, 2;
      my $got = slurp("$var{WORK}/$name");
      my $want = unescape($bytes // '');
      fail_test("$where: file $name holds " . (defined $got ? quotemeta($got) : 'nothing')) unless defined $got && $got eq $want;
    } elsif ($d eq 'no-file') {
      fail_test("$where: $arg exists") if -e "$var{WORK}/$arg";
    } elsif ($d eq 'tester' || $d eq 'rdv') {
      # name [token|bad-token|no-token] text
      my ($name, $how, $text) = split / /, $arg, 3;
      my $s = connect_plain($d eq 'tester' ? $var{PORT_S} : $var{PORT_R});
      my $t = $how eq 'token' ? $var{TOKEN} : $how eq 'bad-token' ? ('0' x 64) : undef;
      send_raw($s, "$t\r\n") if defined $t;
      send_raw($s, unescape($text)) if defined $text;
      ($d eq 'tester' ? \%tester : \%rdv)->{$name} = $s;
    } elsif ($d eq 'send') {
      my ($name, $text) = split / /, $arg, 2;
      send_raw($tester{$name} // $rdv{$name}, unescape($text) . "\r\n");
    } elsif ($d eq 'expect') {
      my ($name, $bytes) = split / /, $arg, 2;
      my $want = unescape($bytes);
      my $got = read_bytes($tester{$name} // $rdv{$name}, length $want);
      fail_test("$where: $name got " . quotemeta($got)) unless $got eq $want;
    } elsif ($d eq 'closed') {
      my $s = $arg eq '' ? $cmd : $tester{$arg} // $rdv{$arg};
      fail_test("$where: " . ($arg || 'command connection') . " still open") unless expect_closed($s, 3);
    } elsif ($d eq 'close') {
      close($tester{$arg} // $rdv{$arg});
    } elsif ($d eq 'sleep') {
      select undef, undef, undef, $arg;
    } elsif ($d eq 'silent') {
      my $got = read_line($cmd, $arg);
      fail_test("$where: unexpected reply $got") if defined $got;
    } else {
      die "$where: unknown directive $d";
    }
  } else {
    die "$where: cannot read: $line";
  }
}

stop_agent($agent);
if ($AgentTest::FAILED) {
  print STDERR slurp("$agent->{dir}/agent.err") // '';
  exit 1;
}
print "protocol table passed\n";
