#!/bin/sh
# The trace receiving and splitting tools at scale:
#  1. klvpd: a stream of MB megabytes (200 by default) sent over loopback by
#     socat, beside socat feeding an awk splitter that classifies the same
#     way (kind by opcode, test results by their first characters); wall
#     seconds of each, in alternating pairs, and their median ratio;
#  2. dvtsplit on traces of 0.5, 1 and 2 GB (SPLIT_MB lists them in MB):
#     wall seconds and peak memory of each, and the cost of each doubling;
#  3. dvtloop on 125,000 to 1,000,000 objects (LOOP_OBJECTS): the same.
# A doubling should cost at most 2.2 times the time.
# Usage: bench/trace-tools.sh BUILD-DIR   (MB, SPLIT_MB, LOOP_OBJECTS, PAIRS)
set -eu
build=${1:?usage: trace-tools.sh BUILD-DIR}
export KOLVANEDIR="$build/stage" TZ=UTC QT_QPA_PLATFORM=offscreen
bin="$build/stage/bin"
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mb=${MB:-200}
pairs=${PAIRS:-3}

now() { date +%s.%N; }
# peak KB and wall seconds of one command: "SECONDS KB"
measure() {
  /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" || {
    echo "failed: $*" >&2; cat "$work/stderr.txt" >&2; exit 1; }
  cat "$work/time.txt"
}
ratio() { echo "scale=2; $1 / $2" | bc; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# ---- 1. klvpd beside socat + awk ----
perl -e '
  my ($mb) = @ARGV;
  my $chunk = "";
  for my $i (1 .. 200) {
    $chunk .= "^A$i test line number $i with some words\nCI $i\nME 12 $i\nMR 12\nPT $i 128\nNT 4 5\nzz rejected $i\n^";
  }
  my $n = int($mb * 1024 * 1024 / length $chunk) + 1;
  print $chunk for 1 .. $n;
' "$mb" > "$work/stream.bin"

cat > "$work/split.awk" <<'AWK'
BEGIN { RS = "\\^"; k["PU"]=1;k["PT"]=1;k["PS"]=1;k["PY"]=1;k["PE"]=1;k["PB"]=1;k["PF"]=1;k["PO"]=1;k["PX"]=1
  k["QU"]=2;k["QT"]=2;k["QD"]=2;k["QS"]=2;k["QF"]=2
  n = split("NT DT CO FT DC TP TA TB TE EI", c, " "); for (i = 1; i <= n; i++) k[c[i]] = 3
  n = split("SF CS CI LK ST NO NI DI ME MR MC SY SA AC LS LE TM TS TU OT US IN MS TX SO SI HS TI ID DB ED BA EA GL", c, " ")
  for (i = 1; i <= n; i++) k[c[i]] = 4
  f[0] = "testing.rio"; f[1] = "scourellt.tmf"; f[2] = "tallornlt.tzf"; f[3] = "dravocov.tio"; f[4] = "tracer.tdf"; f[6] = "dvlout.rej" }
NR % 2 == 0 { m = split($0, line, "\n")
  for (i = 1; i < m; i++) { s = line[i]; kind = k[substr(s, 1, 2)] + 0
    if (kind == 0 && s !~ /^([A-EGHJ-ORTV-Z][0-9]|[a-df-z][0-9]|f[bt][0-9]|i[c-e][0-9]|sd[0-9]|t[fn][0-9]|DRAVO Gravenel )/) kind = 6
    if (kind == 1 && substr(s, 1, 2) == "PT") s = s " \"Thu Jan  1 00:00:00 1970\""
    print s > f[kind] } }
AWK

port=$(perl -MIO::Socket::INET -e 'my $s = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Listen => 1) or die; print $s->sockport')
run_klvpd() {
  d="$work/klvpd"; rm -rf "$d"; mkdir -p "$d"; cd "$d"
  "$bin/klvpd" -p "$port" -o 2>/dev/null &
  pid=$!
  while ! grep -q "$(printf ':%04X 00000000:0000 0A' "$port")" /proc/net/tcp; do sleep 0.05; done
  socat -u -b 65536 "OPEN:$work/stream.bin" "TCP:127.0.0.1:$port"
  wait $pid
  cd "$work"
}
run_awk() {
  d="$work/awk"; rm -rf "$d"; mkdir -p "$d"; cd "$d"
  socat -u "TCP-LISTEN:$port,bind=127.0.0.1,reuseaddr" STDOUT | awk -f "$work/split.awk" &
  pid=$!
  while ! grep -q "$(printf ':%04X 00000000:0000 0A' "$port")" /proc/net/tcp; do sleep 0.05; done
  socat -u -b 65536 "OPEN:$work/stream.bin" "TCP:127.0.0.1:$port"
  wait $pid
  cd "$work"
}
: > "$work/ratios"
i=0
while [ $i -lt "$pairs" ]; do
  s=$(now); run_klvpd; a=$(echo "$(now) - $s" | bc)
  s=$(now); run_awk; b=$(echo "$(now) - $s" | bc)
  echo "klvpd ${mb} MB: klvpd ${a}s  socat+awk ${b}s"
  ratio "$a" "$b" >> "$work/ratios"
  i=$((i + 1))
done
cmp -s "$work/klvpd/testing.rio" "$work/awk/testing.rio" && cmp -s "$work/klvpd/tracer.tdf" "$work/awk/tracer.tdf" &&
  cmp -s "$work/klvpd/dvlout.rej" "$work/awk/dvlout.rej" || echo "klvpd: the two splitters disagree" >&2
echo "klvpd / socat+awk median ratio: $(median < "$work/ratios")"

# ---- 2. dvtsplit on large traces ----
perl "$src/studio/viewers/tracecore/tests/tdfgen.pl" 300000 "$work/port.tsf" "$work/chunk.tdf" >/dev/null
# A trace of N MB: the chunk's header, then its body again and again (every call returns).
header=$(grep -n '^TI ' "$work/chunk.tdf" | head -1 | cut -d: -f1)
head -n "$header" "$work/chunk.tdf" > "$work/header.tdf"
tail -n +"$((header + 1))" "$work/chunk.tdf" > "$work/body.tdf"
prev=""
for size in ${SPLIT_MB:-512 1024 2048}; do
  cp "$work/header.tdf" "$work/big.tdf"
  while [ "$(stat -c %s "$work/big.tdf")" -lt $((size * 1024 * 1024)) ]; do cat "$work/body.tdf" >> "$work/big.tdf"; done
  rm -rf "$work/parts"; mkdir "$work/parts"; cd "$work/parts"
  set -- $(measure "$bin/dvtsplit" "$KOLVANEDIR/lib/tracer.tcf" ../port.tsf ../big.tdf -s 10000)
  cd "$work"
  line="dvtsplit ${size} MB: ${1}s, peak ${2} KB, $(ls "$work/parts" | wc -l) parts"
  [ -n "$prev" ] && line="$line, doubling x$(ratio "$1" "$prev")"
  echo "$line"
  prev=$1
done
rm -rf "$work/parts" "$work/big.tdf"

# ---- 3. dvtloop on growing traces ----
perl "$src/tools/dvtsplit/tests/gentrace.pl" 1 1 "$work/loop.tsf" "$work/unused.tdf"
prev=""
for n in ${LOOP_OBJECTS:-125000 250000 500000 1000000}; do
  perl -e '
    my ($n) = @ARGV; srand(3);
    print qq(TU "ns"\nSF 1 1001 2001\nNI 33 1\n);
    my $left = $n;
    while ($left > 0) {
      my @p = map { "t" . int(rand(50)) } 1 .. 1 + int(rand(5));
      my $k = 1 + int(rand(6));
      for (1 .. $k) { print qq(SY "$_" 1\n) for @p; $left -= @p; }
    }' "$n" > "$work/loop.tdf"
  set -- $(measure "$bin/dvtloop" "$KOLVANEDIR/lib/tracer.tcf" "$work/loop.tsf" "$work/loop.tdf" -o "$work/loop.out.tdf")
  line="dvtloop ${n} objects: ${1}s, peak ${2} KB"
  [ -n "$prev" ] && line="$line, doubling x$(ratio "$1" "$prev")"
  echo "$line"
  prev=$1
done
