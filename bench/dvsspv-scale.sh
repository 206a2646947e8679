#!/bin/sh
# The supervisor dvsspv against 1 to 16 agents on loopback: tester reports
# per second and the time one rendezvous round takes, then file transfers
# of growing size through dvsspv against a plain loopback copy of the same
# bytes.   bench/dvsspv-scale.sh BUILD-DIR [MAX-AGENTS]
# Testers are the stand-in of the supervisor's tests (Perl), so the figures
# are those of the supervisor and the agents with a light tester.
set -e
build=$(cd "${1:?usage: dvsspv-scale.sh BUILD-DIR [MAX-AGENTS]}" && pwd)
max=${2:-16}
src=$(cd "$(dirname "$0")/.." && pwd)
export KOLVANEDIR="$build/stage" PATH="$build/stage/bin:$PATH" DV_SOURCE_DIR="$src"
WORK=$(mktemp -d /tmp/dvsspv-bench.XXXXXX)
export WORK
cd "$WORK"
. "$src/systest/supervisor/tests/agents.sh"
tester="$src/systest/supervisor/tests/tester.pl"
now() { date +%s.%N; }
lines=2000
rounds=200

echo "agents  reports/s  rendezvous-round-ms"
n=1
while [ $n -le "$max" ]; do
  start_agents $n > /dev/null
  {
    host_lines $n
    i=1
    while [ $i -le $n ]; do
      echo "EXECUTE t$i IS h$i : perl $tester boot t${i}_0 lines $lines end t${i}_0"
      i=$((i + 1))
    done
  } > reports.spv
  t0=$(now); dvsspv reports.spv -NOLOG > /dev/null 2>&1; t1=$(now)
  {
    host_lines $n
    echo "MEMBERS meet $n"
    i=1
    while [ $i -le $n ]; do
      echo "EXECUTE r$i IS h$i : perl $tester rounds meet $rounds"
      i=$((i + 1))
    done
  } > rounds.spv
  t2=$(now); dvsspv rounds.spv -NOLOG > /dev/null 2>&1; t3=$(now)
  stop_agents
  trap - EXIT
  echo "$n $t0 $t1 $t2 $t3" | awk -v l=$lines -v r=$rounds \
    '{ printf "%6d  %9.0f  %19.2f\n", $1, $1 * l / ($3 - $2), 1000 * ($5 - $4) / r }'
  n=$((n * 2))
done

echo
echo "size-MB  dvsspv-s  plain-s  ratio"
start_agents 1 > /dev/null
for mb in 1 16 64 256; do
  head -c $((mb * 1024 * 1024)) /dev/urandom > data.bin
  { host_lines 1; echo "COPY data.bin h1:@WORK/host1/data.copy"; } > put.spv
  t0=$(now); dvsspv put.spv -NOLOG > /dev/null 2>&1; t1=$(now)
  cmp -s data.bin host1/data.copy || echo "copy differs"
  # The same bytes over one loopback connection, written to a file.
  rm -f plain.copy plain.port
  perl -MIO::Socket::INET -e '
    my $l = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Listen => 1, ReuseAddr => 1) or die;
    open my $p, ">", "plain.port.tmp"; print $p $l->sockport; close $p; rename "plain.port.tmp", "plain.port";
    my $c = $l->accept; open my $o, ">:raw", "plain.copy"; my $b;
    while (sysread($c, $b, 65536)) { syswrite($o, $b) } close $o;' &
  receiver=$!
  until [ -s plain.port ]; do sleep 0.01; done
  t2=$(now)
  perl -MIO::Socket::INET -e '
    my $c = IO::Socket::INET->new(PeerAddr => "127.0.0.1", PeerPort => $ARGV[0]) or die;
    open my $i, "<:raw", "data.bin"; my $b; while (sysread($i, $b, 65536)) { syswrite($c, $b) }' "$(cat plain.port)"
  wait $receiver
  t3=$(now)
  cmp -s data.bin plain.copy || echo "plain copy differs"
  echo "$mb $t0 $t1 $t2 $t3" | awk '{ printf "%7d  %8.3f  %7.3f  %5.2f\n", $1, $3 - $2, $5 - $4, ($3 - $2) / ($5 - $4) }'
done
stop_agents
trap - EXIT
cd /
rm -rf "$WORK"
