#!/bin/sh
# Runs dvspostpro for one line of a case table and prints what a reader
# checks: the status, the messages other than information, and the verdicts
# that the independent reader rod-check.pl finds in the report data.
#   postpro-case.sh LABEL REPORT-BASE dvspostpro-arguments...
# The run date in the first line of REPORT-BASE.rod is written @DATE@.
label=$1
base=$2
shift 2
rm -f "$base.rod"
dvspostpro "$@" >/dev/null 2>stderr.txt
status=$?
echo "== $label: status $status"
grep -v -e '-I-' stderr.txt
if [ -f "$base.rod" ]; then
  sed -i '1s/"[^"]*" $/"@DATE@" /' "$base.rod"
  perl "$DV_SOURCE_DIR/reports/system/tests/rod-check.pl" "$base.rod" || echo "$base.rod refused"
fi
rm -f stderr.txt
