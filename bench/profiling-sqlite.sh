#!/bin/sh
# The price of the profiling runtimes on the SQLite amalgamation, beside
# trace-sqlite.sh: SQLite instrumented for performance profiling
# (-PERFPRO, dvperf.c) and for memory profiling (-MEMPRO, dvmem.c) each
# against the plain build, running the same SQL workload, timed in
# alternating pairs, priced per call; then a loop of allocations priced per
# allocation. The calls come from the trace runtime's summary, the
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
# The runtime is built as the port builds it (TDP_CFLAGS).
for f in dvtrace dvperf dvmem; do gcc -O2 -I"$LIB" -c "$LIB/$f.c" -o "$f.o"; done
$CC "$DRIVER" plain.o -o plain -lm -lpthread -ldl
$CC "$DRIVER" perf.o dvtrace.o dvperf.o -o perf -lm -lpthread -ldl
$CC "$DRIVER" mem.o dvtrace.o dvmem.o -o mem -lm -lpthread -ldl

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
printf "  %-42s %8s ns\n" "per call" "$(perl -e 'printf "%.0f", ($ARGV[0] - $ARGV[1]) * 1e9 / ($ARGV[2] || 1)' "$1" "$2" "$calls")"

# The price of an allocation: a loop of malloc and free of varied sizes in
# one instrumented function, against the same loop built plain.
cat > churn.c <<'C'
#include <stdlib.h>
int main(int argc, char **argv) {
  long i, n = argc > 1 ? atol(argv[1]) : 1000000;
  void *keep[64] = {0};
  for (i = 0; i < n; ++i) {
    free(keep[i & 63]);
    keep[i & 63] = malloc((size_t)(i % 200) + 1);
  }
  for (i = 0; i < 64; ++i) free(keep[i]);
  return 0;
}
C
gcc -E churn.c -o churn.i
$CC1 churn.i churn_p.c dvct.def -MEMPRO -TSFDIR=. > /dev/null
$CC churn.c -o churn_plain
$CC churn_p.c dvtrace.o dvmem.o -o churn_mem -lpthread
set -- $(pair "./churn_mem 2000000" "./churn_plain 2000000")
echo "allocating and freeing 2000000 blocks of 1 to 200 bytes"
printf "  %-42s %8s s\n" "plain -O0" "$2"
printf "  %-42s %8s s\n" "memory profiling" "$1"
printf "  %-42s %8s ns\n" "per allocation and its free" "$(perl -e 'printf "%.0f", ($ARGV[0] - $ARGV[1]) * 1e9 / 2e6' "$1" "$2")"
