#!/usr/bin/perl
# C and C++ virtual testers built with DVS_DYNFLW and the port's agent link
# (dvsagtlk.c), started by a real dvsagtd, speak the tester side: boot,
# sequence-diagram reports, rendezvous, inter-tester messages, time-out
# requests and end. This script stands in for the supervisor.
use strict;
use warnings;
use FindBin;
use lib $FindBin::Bin;
use AgentTest;
use File::Copy;
use Cwd ();

$SIG{PIPE} = 'IGNORE';
my $home = Cwd::getcwd();
END { chdir $home if $home; }
my $src = $ENV{DV_SOURCE_DIR} or die "DV_SOURCE_DIR not set";
my $lib = "$ENV{DV_STAGE}/targets/linux-gcc/lib";
my $agent = start_agent(wait => 3000, idle => 3000);
my $work = "$agent->{dir}/work";
chdir $work or die;

sub check { my ($ok, $what) = @_; fail_test($what) unless $ok; print(($ok ? 'ok' : 'not ok') . " - $what\n"); }
sub build {
  my ($dir, $defines, @command) = @_;
  mkdir $dir;
  copy("$lib/dvsagtlk.c", "$dir/dvsagtlk.c") or die;
  copy("$FindBin::Bin/meet.pts", "$dir/meet.pts") or die;
  my $out = `cd $dir && DEFINES="-DDVS_DYNFLW=1 $defines" EXTRA=dvsagtlk.c @command 2>&1`;
  die "build failed in $dir:\n$out" if $?;
}
build('c', '', "sh $src/scripts/system/tests/ctesters/build.sh meet.pts tank.h vt_meet tank.c");
build('cpp', '-DDVL_HANDLE_EXCEPTION', "sh $src/scripts/system/tests/testers/build.sh every.pts every -FAMILY=agent,nominal,failures");

my $user = scalar getpwuid($>);
my ($s, $token) = open_session($agent->{port}, $user);
send_raw($s, "PORT\r\nPFTP\r\nTRWA\r\n");
my ($tp) = (read_line($s) // '') =~ /%(\d+)/;
read_line($s);
my $trace = connect_side($tp, $token);
check((read_line($s) // '') eq '225 trace port established', 'trace connection');
send_raw($s, "TROF\r\n");
read_line($s);

# Runs the programs, answering as a supervisor would; returns the relayed
# lines and the exit codes by process number.
sub supervise {
  my (%o) = @_;
  my (%names, %codes, @lines, %arrivals);
  my $started = @{$o{exec}};
  send_raw($s, "EXEC $_\r\n") for @{$o{exec}};
  my $end = time + 30;
  while (keys %codes < $started && time < $end) {
    my $line = read_line($s, 2) // next;
    push @lines, $line;
    die "a start failed: $line" if $line =~ /^561 /;
    if ($line =~ /^700 boot dynfollow : (\d+) "([^"]*)"/) {
      $names{$2} = $1;
      send_raw($s, "DFOK $1\r\n");
    } elsif ($line =~ /^(70[2-9]|71[1-3]) [^:]*: (\d+) /) {
      send_raw($s, "DFOK $2\r\n");
    } elsif ($line =~ /^722 [^:]*: (\d+) /) {
      send_raw($s, "TOUT $1 $o{timeout}\r\n");
    } elsif ($line =~ /^720 INTERSEND : (\d+) INTERSEND "(.*)","(.*)"$/) {
      my ($from, $message, $to) = ($1, $2, $3);
      my ($sender) = grep { $names{$_} == $from } keys %names;
      if (exists $names{$to}) {
        send_raw($s, "DFOK $from\r\nISND $names{$to} $message\"\"\"$sender\r\n");
      } else {
        send_raw($s, "DFKO $from\r\n");
      }
    } elsif ($line =~ /^601 wait rendezvous : (.*)$/) {
      send_raw($s, ($o{rendezvous} // 'RVOK') . " $1\r\n") if ++$arrivals{$1} == $o{members};
    } elsif ($line =~ /^661 process stopped : %\d+ => (.*)$/) {
      my $list = $1;
      $codes{$1} = $2 while $list =~ /%(\d+) \(%(-?\d+)\)/g;
    }
  }
  return (\@lines, \%codes);
}
sub rio { open my $f, '<', $_[0] or return ''; local $/; <$f> }
sub seen { my ($lines, $re) = @_; scalar grep { /$re/ } @$lines }

# Two C testers meet and one sends a message to the other.
my ($lines, $codes) = supervise(exec => ['c/vt_meet -INSTANCE=north -RIO=north.rio', 'c/vt_meet -INSTANCE=south -RIO=south.rio'],
                                members => 2, timeout => 5);
check(seen($lines, qr/^700 boot dynfollow : \d+ "north_0"$/) && seen($lines, qr/^700 boot dynfollow : \d+ "south_0"$/),
      'C testers boot with their names');
check(seen($lines, qr/^704 tsf declareinstance dynfollow : \d+ TSF_declare_ni (north|south)_0 0 \d+$/) == 2, 'C testers declare their instance');
check(seen($lines, qr/^705 tsf synchro dynfollow : \d+ TSF_synchro (north|south)_0 0 \d+ \d+$/) == 2, 'C testers report the rendezvous met');
check(seen($lines, qr/^709 tsf interrecv_message dynfollow : \d+ TSF_interrecv south_0 \d+ \d+ north_0 "42"$/), 'the receiver reports the message');
check(seen($lines, qr/^702 end dynfollow : \d+ End_of "(north|south)_0"$/) == 2, 'C testers end');
check(join(',', sort values %$codes) eq '0,0', 'both C testers pass (' . join(',', values %$codes) . ')');
check(0 + (rio('north.rio') =~ /^id\d+ "0", "\d+", "42", "south_0"$/m), 'north recorded its message as sent');
check(0 + (rio('south.rio') =~ /^ic\d+ "0", "north_0", "42", "\d+"$/m), 'south recorded the message from north');
check(0 + (rio('south.rio') =~ /^n\d+ "0", "\d+"$/m), 'south recorded the rendezvous met');

# The C++ tester: a one-member rendezvous, a message to an unknown tester
# (refused).
($lines, $codes) = supervise(exec => ['cpp/every -RIO=every.rio'], members => 1, timeout => 1);
print STDERR map { "  $_\n" } @$lines if $ENV{DVS_TEST_VERBOSE};
print STDERR "codes: ", join(",", %$codes), "\n" if $ENV{DVS_TEST_VERBOSE};
check(seen($lines, qr/^700 boot dynfollow : \d+ "tester_0"$/), 'the C++ tester boots');
check(seen($lines, qr/^722 timeout request : \d+ TIMEOUTRQST$/), 'it asks for the rendezvous time-out');
check(seen($lines, qr/^703 tsf notify dynfollow : \d+ TSF_notify \d+ \d+ \d+$/), 'it notifies its script files');
check(seen($lines, qr/^71[12] /) >= 2 && seen($lines, qr/^706 /), 'it reports its waits and sends');
check(seen($lines, qr/^720 INTERSEND : \d+ INTERSEND "5","west"$/), 'it sends a message to west');
check(seen($lines, qr/^702 end dynfollow : \d+ End_of "tester_0"$/), 'the C++ tester ends');
my $r = rio('every.rio');
check(0 + ($r =~ /^n\d+ "0", "\d+"$/m && $r =~ /^id\d+ "1", "\d+", "5", "west"$/m),
      'the rendezvous is met and the message to an unknown tester refused');
check(join(',', values %$codes) eq '1', 'the C++ tester fails its failure family as without an agent');

# A rendezvous the supervisor calls off.
($lines, $codes) = supervise(exec => ['cpp/every -RIO=off.rio'], members => 1, timeout => 1, rendezvous => 'RVKO');
check(0 + (rio('off.rio') =~ /^n\d+ "1", "\d+"$/m), 'RVKO fails the rendezvous');

send_raw($s, "QUIT\r\n");
stop_agent($agent);
exit($AgentTest::FAILED ? 1 : 0);
