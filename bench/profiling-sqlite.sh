#!/bin/sh
# The price of the profiling runtimes on the SQLite amalgamation, beside
# trace-sqlite.sh: SQLite instrumented for performance profiling
# (-PERFPRO, dvperf.c) and for memory profiling (-MEMPRO, dvmem.c) each
# against the plain build, running the same SQL workload, timed in
# alternating pairs. The calls come from the trace runtime's summary, the
# allocations from the blocks summary (PS) of the memory-profiling result.
#
#   bench/profiling-sqlite.sh [BUILD-DIR]      (default: build)
set -eu
. "$(dirname "$0")/dravocc1-common.sh"
sqlite_setup
PROFDUMP="$BUILD/devbin/profdump"

$CC1 sqlite3.i sqlite3_q.c dvct.def -PERFPRO -TSFDIR=. > /dev/null
mv sqlite3.tsf perf.tsf
$CC1 sqlite3.i sqlite3_p.c dvct.def -MEMPRO -TSFDIR=. > /dev/null
mv sqlite3.tsf mem.tsf
$CC -c sqlite3.i -o plain.o
$CC -c sqlite3_q.c -o perf.o
$CC -c sqlite3_p.c -o mem.o
$CC "$DRIVER" plain.o -o plain -lm -lpthread -ldl
$CC "$DRIVER" perf.o "$LIB/dvtrace.c" "$LIB/dvperf.c" -I"$LIB" -o perf -lm -lpthread -ldl
$CC "$DRIVER" mem.o "$LIB/dvtrace.c" "$LIB/dvmem.c" -I"$LIB" -o mem -lm -lpthread -ldl

workload_sql 200000 > work.sql

DVL_TRACE_SUMMARY=$WORK/summary.txt DVQ_TZF_NAME=$WORK/run.tzf ./perf work.sql > /dev/null
calls=$(sed -n 's/^stack-in //p' summary.txt)
DVP_TMF_NAME=$WORK/run.tmf ./mem work.sql > /dev/null
allocations=$("$PROFDUMP" mem.tsf run.tmf | sed -n 's/^  blocks \([0-9]*\) .*/\1/p' | head -1)
leaks=$("$PROFDUMP" mem.tsf run.tmf | sed -n 's/^  leaks events=\([0-9]*\) .*/\1/p' | head -1)
echo "running an SQL workload (200000 rows): $calls calls, $allocations allocations, $leaks leaks found"

set -- $(pair "./perf work.sql" "./plain work.sql")
printf "  %-42s %8s s\n" "plain -O0" "$2"
printf "  %-42s %8s s\n" "performance profiling" "$1"
printf "  %-42s %8s\n" "performance profiling / plain" "$3"
printf "  %-42s %8s ns\n" "per call" "$(perl -e 'printf "%.0f", ($ARGV[0] - $ARGV[1]) * 1e9 / ($ARGV[2] || 1)' "$1" "$2" "$calls")"

set -- $(pair "./mem work.sql" "./plain work.sql")
printf "  %-42s %8s s\n" "memory profiling" "$1"
printf "  %-42s %8s\n" "memory profiling / plain" "$3"
printf "  %-42s %8s ns\n" "per allocation (the probes' calls included)" \
  "$(perl -e 'printf "%.0f", ($ARGV[0] - $ARGV[1]) * 1e9 / ($ARGV[2] || 1)' "$1" "$2" "$allocations")"
