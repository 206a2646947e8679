#!/bin/sh
# Scaling of the expression analyser: cxxexpr parses, types, evaluates,
# checks and prints batches of expressions read from its standard input
# (constant arithmetic, members, indexes, calls, casts, strings) against a
# small header, and value lists of growing length. Prints the processor
# time (user and system) and peak memory of each run, and the time per
# thousand expressions.
# Usage: bench/cxxexpr-scale.sh BUILD-DIR
set -eu
build=${1:?usage: cxxexpr-scale.sh BUILD-DIR}
build=$(cd "$build" && pwd)
tool="$build/devbin/cxxexpr"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cat > probe.h <<'H'
enum Colour { RED, GREEN = 4, BLUE };
struct Point { int x; int y; };
struct Node { int key; char name[8]; struct Node* next; struct Point at; };
extern struct Node nodes[100];
extern struct Node* head;
extern int table[64];
int twice(int v);
H
run() {
  /usr/bin/time -f '%U %S %M' -o t.txt "$tool" probe.h "$@" < in.txt > out.txt 2> err.txt || true
  read -r u s k < t.txt
  awk -v u="$u" -v s="$s" 'BEGIN { printf "%.2f", u + s }'
  printf ' %s' "$k"
}
printf '%10s %10s %10s %14s\n' expressions cpu-s peak-kB ms-per-1000
for n in 5000 10000 20000 40000; do
  perl -e '
    my $n = shift;
    for (my $i = 0; $i < $n; $i++) {
      my $k = $i % 8;
      print $k == 0 ? "($i+3)*7/2-$i%5\n"
          : $k == 1 ? "nodes[$i % 100].at.x + twice($i)\n"
          : $k == 2 ? "head->next->name[$i % 8]\n"
          : $k == 3 ? "(unsigned char)($i * 37) + GREEN\n"
          : $k == 4 ? "table[$i % 64] << 2 | 1u\n"
          : $k == 5 ? "\"text $i\" \"more\"\n"
          : $k == 6 ? "sizeof(struct Node) * $i\n"
          :           "BLUE > $i ? RED : -$i\n";
    }' "$n" > in.txt
  set -- $(run -)
  ms=$(awk -v t="$1" -v n="$n" 'BEGIN { printf "%.3f", t * 1000000 / n }')
  printf '%10s %10s %10s %14s\n' "$n" "$1" "$2" "$ms"
done
printf '\n%10s %10s %10s\n' list-length cpu-s peak-kB
for n in 10000 20000 40000 80000; do
  perl -e 'print "{", join(", ", map { "$_ => " . ($_ * 3) } 1 .. shift), "}\n"' "$n" > in.txt
  set -- $(run -)
  printf '%10s %10s %10s\n' "$n" "$1" "$2"
done
