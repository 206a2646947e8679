#!/bin/sh
# Conditions and the annotated structure on the SQLite amalgamation: the
# time dravocc1 takes to instrument it with function, block, loop and call
# probes, without the annotated structure (-NOCVI), with it (its layout scan
# and source comparison), and with compound conditions too; then the run time
# of an SQL workload built plain, with basic-condition probes and with
# compound-condition probes; each against its reference in alternating runs.
#
#   bench/cond-sqlite.sh [BUILD-DIR]      (default: build)
set -eu
. "$(dirname "$0")/dravocc1-common.sh"
sqlite_setup
PROBES="-PROC=RET -BLOCK=LOGICAL -CALL"

NOCVI="$CC1 sqlite3.i a.c dvct.def $PROBES -NOCVI -FDCNAME=a.fdc"
set -- $(pair "$CC1 sqlite3.i b.c dvct.def $PROBES -METRICS -FDCNAME=b.fdc" "$NOCVI")
t_rik=$1 t_nocvi=$2 x_rik=$3
set -- $(pair "$CC1 sqlite3.i c.c dvct.def $PROBES -COND=COMPOUND -METRICS -FDCNAME=c.fdc" "$NOCVI")
echo "instrumenting sqlite3.c ($lines preprocessed lines)"
printf "  %-48s %8s s\n" "$PROBES -NOCVI" "$t_nocvi"
printf "  %-48s %8s s  (x%s)\n" "the same with the annotated structure" "$t_rik" "$x_rik"
printf "  %-48s %8s s  (x%s)\n" "and -COND=COMPOUND" "$1" "$3"
printf "  %-48s %8s / %s bytes\n" "description with and without the structure" "$(wc -c < b.fdc)" "$(wc -c < a.fdc)"

"$CC1" sqlite3.i basic.c dvct.def -COND -NOCVI -FDCNAME=basic.fdc
"$CC1" sqlite3.i compound.c dvct.def -COND=COMPOUND -NOCVI -FDCNAME=compound.fdc
$CC -c sqlite3.c -o plain.o
$CC -c basic.c -o basic.o
$CC -c compound.c -o compound.o
$CC "$DRIVER" plain.o -o plain -lm -lpthread -ldl
$CC "$DRIVER" basic.o "$LIB/dvcov.c" -o basic -lm -lpthread -ldl
$CC "$DRIVER" compound.o "$LIB/dvcov.c" -o compound -lm -lpthread -ldl

cat > work.sql <<'SQL'
CREATE TABLE t(a INTEGER PRIMARY KEY, b TEXT, c REAL, d INTEGER);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO t(b, c, d) SELECT 'row' || i, i * 0.25, i % 97 FROM n;
CREATE INDEX td ON t(d);
SELECT d, count(*), sum(c) FROM t WHERE b LIKE 'row1%' AND (d < 10 OR c > 100) GROUP BY d ORDER BY 2 DESC LIMIT 3;
UPDATE t SET c = c * 2 WHERE d < 10;
DELETE FROM t WHERE a % 3 = 0;
SELECT count(*), max(b), min(c) FROM t;
SQL

set -- $(pair "DVC_TIO_NAME=$WORK/basic.tio ./basic work.sql" "./plain work.sql")
echo "running an SQL workload (100000 rows)"
printf "  %-48s %8s s\n" "plain -O0" "$2"
printf "  %-48s %8s s  (x%s)\n" "-COND" "$1" "$3"
set -- $(pair "DVC_TIO_NAME=$WORK/compound.tio ./compound work.sql" "./plain work.sql")
printf "  %-48s %8s s  (x%s)\n" "-COND=COMPOUND" "$1" "$3"
