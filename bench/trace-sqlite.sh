#!/bin/sh
# Tracing, memory and performance profiling on the SQLite amalgamation: the
# time dravocc1 takes to instrument it (-TRACE -MEMPRO -PERFPRO) against gcc
# -O0 -c of the same file, and the run time of a small SQL workload built
# with the probes and the port's runtime (its shadow stacks, checks and
# counts) against the plain build, each pair timed in alternating runs; the
# calls it pushed and the deepest stack come from the runtime's summary.
#
#   bench/trace-sqlite.sh [BUILD-DIR]      (default: build)
set -eu
. "$(dirname "$0")/dravocc1-common.sh"
sqlite_setup

set -- $(pair "$CC1 sqlite3.i sqlite3_tr.c dvct.def -TRACE -MEMPRO -PERFPRO" "$CC -c sqlite3.i -o plain.o")
echo "instrumenting sqlite3.c ($lines preprocessed lines, $(grep -c '^MS ' sqlite3.tsf) routines)"
printf "  %-42s %8s s\n" "dravocc1 -TRACE -MEMPRO -PERFPRO" "$1"
printf "  %-42s %8s s\n" "gcc -O0 -c of sqlite3.i" "$2"
printf "  %-42s %8s\n" "ratio" "$3"

$CC -c sqlite3_tr.c -o traced.o
$CC "$DRIVER" plain.o -o plain -lm -lpthread -ldl
$CC "$DRIVER" traced.o "$LIB/dvtrace.c" -o traced -lm -lpthread -ldl

workload_sql 200000 > work.sql

set -- $(pair "./traced work.sql" "./plain work.sql")
t_traced=$1 t_plain=$2 t_ratio=$3
DVL_TRACE_SUMMARY=$WORK/summary.txt ./traced work.sql > /dev/null
calls=$(sed -n 's/^stack-in //p' summary.txt)
deepest=$(sed -n 's/^max-depth //p' summary.txt)
faults=$(sed -n 's/^faults //p' summary.txt)
echo "running an SQL workload (200000 rows): $calls calls, $deepest deep at most, $faults faults"
printf "  %-42s %8s s\n" "plain -O0" "$t_plain"
printf "  %-42s %8s s\n" "tracing and profiling probes" "$t_traced"
printf "  %-42s %8s\n" "probes / plain" "$t_ratio"
printf "  %-42s %8s ns\n" "per call" "$(perl -e 'printf "%.0f", ($ARGV[0] - $ARGV[1]) * 1e9 / ($ARGV[2] || 1)' "$t_traced" "$t_plain" "$calls")"
