#!/bin/sh
# The sample system test with real testers: run.sh c|cpp
# builds the tester (build.sh), runs it as three testers (north, south and
# north again, each in its own folder), and merges two and three of their
# results with the real report generator, in full and with -TIME. The
# result descriptions are left in golden/ with the run's dates, absolute
# folders, file sizes and checksums and the machine's name masked; every
# kept record of every tester is found by tests/rdd-check.pl, which also
# checks each CF size and checksum against its own CRC-16 of the file.
here="$DV_SOURCE_DIR/reports/sysmerge/tests"
sh "$here/sample/build.sh" "$1" || exit 1
mkdir -p tools golden tester1 tester2 tester3
ln -s "$(command -v dvspostpro)" tools/dvspostpro
printf '#!/bin/sh\necho "dvsuml $*" >>"$(dirname "$0")/calls.txt"\n' >tools/dvsuml
chmod +x tools/dvsuml
export DVS_DIR="$PWD/tools"
for t in 1:north 2:south 3:north; do
  (cd "tester${t%:*}" && ../vt "-INSTANCE=${t#*:}" "-RIO=${t#*:}.rio" >/dev/null)
  echo "tester ${t%:*} (${t#*:}): status $?"
done
two="tester1/north.rio,tester2/south.rio"
three="$two,tester3/north.rio"
for run in "two:$two" "three:$three" "two-time:$two:-TIME" "three-time:$three:-TIME"; do
  name=${run%%:*}
  rest=${run#*:}
  list=${rest%%:*}
  opt=${rest#"$list"}
  opt=${opt#:}
  dvsmerge "vt.tdc,$list" $opt "-RDD=$name.rdd" >out.txt 2>&1
  echo "== $name: status $?"
  grep -v -e STARTEXEC -e COPYRIGHT out.txt
  sed -e '1s/"RDD file" "[^"]*" $/"RDD file" "DATE" /' -e 's/^\(DE\|PE\) "[^"]*"/\1 "DATE"/' \
      -e 's/^\(CF "[^"]*" "[^"]*"\) "[^"]*" "[0-9]*" "[0-9]*"/\1 "ABS" "SIZE" "CRC"/' \
      -e 's/^SY \("[^"]*" \)\{5\}/SY "SYSTEM" /' "$name.rdd" >"golden/$name.rdd"
  # Read back before the next run writes the report data again.
  [ -z "$opt" ] && perl "$here/rdd-check.pl" "$name.rdd" $(echo "$list" | tr , ' ' | sed 's/\.rio/.rod/g')
done
sed "s|$PWD/||" tools/calls.txt
echo "instance names: $(grep '^IE' three.rdd | cut -d'"' -f6 | tr '\n' ',')"
echo "scenario up: $(grep -e '^DS "up"' -e '^FS "up"' three.rdd | tr '\n' ' ')"
# Merged by time, the body follows a stable sort by time only where each
# tester's times rise: a wait's end record carries the wait's deadline
# (its start plus its time-out), later than the send that follows it.
sh "$here/time-sort.sh" two-time.rdd
