#!/bin/sh
# Code coverage on the SQLite amalgamation, timed in alternating pairs: the
# time dravocc1 takes to instrument it (-PROC=RET -BLOCK=LOGICAL -CALL
# -COUNT) against gcc -O0 -c of the same preprocessed file, and the run
# time of a small SQL workload built with those probes (count mode) and the
# port's coverage runtime against the same workload built with gcc
# --coverage, and against the plain build.
#
#   bench/coverage-sqlite.sh [BUILD-DIR]      (default: build)
set -eu
. "$(dirname "$0")/dravocc1-common.sh"
sqlite_setup

set -- $(pair "$CC1 sqlite3.i sqlite3_cov.c dvct.def -PROC=RET -BLOCK=LOGICAL -CALL -COUNT" "$CC -c sqlite3.i -o plain.o")
echo "instrumenting sqlite3.c ($lines preprocessed lines)"
printf "  %-42s %8s s\n" "dravocc1 -PROC=RET -BLOCK=LOGICAL -CALL -COUNT" "$1"
printf "  %-42s %8s s\n" "gcc -O0 -c of sqlite3.i" "$2"
printf "  %-42s %8s\n" "ratio" "$3"

$CC -c sqlite3_cov.c -o cov.o
$CC --coverage -c sqlite3.c -o gcov.o
$CC "$DRIVER" plain.o -o plain -lm -lpthread -ldl
$CC "$DRIVER" cov.o "$LIB/dvcov.c" -o cov -lm -lpthread -ldl
$CC --coverage "$DRIVER" gcov.o -o gcovered -lm -lpthread -ldl

workload_sql 200000 > work.sql

set -- $(pair "DVC_TIO_NAME=$WORK/run.tio ./cov work.sql" "./gcovered work.sql")
echo "running an SQL workload (200000 rows)"
printf "  %-42s %8s s\n" "dravocc1 probes, -COUNT" "$1"
printf "  %-42s %8s s\n" "gcc --coverage" "$2"
printf "  %-42s %8s\n" "probes / gcc --coverage" "$3"
set -- $(pair "DVC_TIO_NAME=$WORK/run.tio ./cov work.sql" "./plain work.sql")
printf "  %-42s %8s s\n" "plain -O0" "$2"
printf "  %-42s %8s\n" "probes / plain" "$3"
