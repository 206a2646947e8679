#!/bin/sh
# Scaling of the declaration analyser: cxxana_dump (preprocessing and
# analysis, the table listed to /dev/null) against clang -fsyntax-only on
# generated C++ headers of 20,000 declarations and doubling sizes. Each
# group of ten declarations holds a typedef, an enum, a struct with members,
# a class with methods and a base, functions with parameters, variables, a
# namespace member, an instance of a class template, a function template
# (its parameter T named like all the others) and names reused across
# groups (sets of four overloads, one variable declared again and again).
# Prints the processor time (user and system, steadier than the elapsed
# time on a shared machine; medians of RUNS alternating pairs, 3 unless
# set), the peak memory of one run of each and the median ratio of the times.
# Usage: bench/cxxana-scale.sh BUILD-DIR
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: cxxana-scale.sh BUILD-DIR}
build=$(cd "$build" && pwd)
dump="$build/devbin/cxxana_dump"
clang=$(command -v clang-14 || command -v clang)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '%8s %9s %12s %10s %12s %10s %8s\n' decls lines cxxana-s cxxana-kB clang-s clang-kB ratio
for decls in 20000 40000 80000 160000; do
  perl -e '
    my $n = shift;
    print "template <class T> struct Box { T item; Box* next; int size() const; };\n";
    print "namespace lib { int version(); }\n";
    for (my $i = 0; $i < $n / 10; $i++) {
      print "typedef unsigned long size_$i;\n";
      print "enum colour_$i { red_$i, green_$i = red_$i + 4, blue_$i };\n";
      print "struct rec_$i { int a; size_$i b; const char* name; struct rec_$i* next; };\n";
      print "class obj_$i : public rec_$i { public: obj_$i(int); virtual ~obj_$i(); int get(int k) const; private: double v; };\n";
      print "int f_$i(int x, const struct rec_$i* r, colour_$i c);\n";
      my $g = int($i / 4);
      print "double g_$g(obj_$i* o, int n);\n";
      print "extern int counter;\n";
      print "extern Box<rec_$i> box_$i;\n";
      print "namespace lib { int h_$i(long); }\n";
      print "template <class T> T pick_$i(T a, T b);\n";
    }' "$decls" > gen.h
  lines=$(wc -l < gen.h)
  /usr/bin/time -f '%M' -o a.txt "$dump" gen.h >/dev/null 2>a.err || true
  /usr/bin/time -f '%M' -o c.txt "$clang" -fsyntax-only -x c++ -std=c++98 gen.h >/dev/null 2>c.err || true
  read -r ak < a.txt
  read -r ck < c.txt
  set -- $(perl "$root/bench/pair-time.pl" "${RUNS:-3}" "$dump gen.h" "$clang -fsyntax-only -x c++ -std=c++98 gen.h")
  printf '%8s %9s %12s %10s %12s %10s %8s\n' "$decls" "$lines" "$1" "$ak" "$2" "$ck" "$3"
  if grep -q 'Kolvane-[EWF]' a.err; then
    echo "cxxana_dump reported:" >&2
    grep 'Kolvane-[EWF]' a.err | head -5 >&2
  fi
done
