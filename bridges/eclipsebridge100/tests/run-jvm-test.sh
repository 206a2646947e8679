#!/bin/sh
# One JVM runs every Java test class of the bridge:
#   run-jvm-test.sh JAVA CLASSES LIBDIR VIEWERDIR WORKDIR
# The list file names the sample's trace (taken by the test viewer Alpha) and
# a coverage pair (Beta); the dump list names two raw dumps at once.
set -eu
java=$1 classes=$2 libdir=$3 viewers=$4 work=$5
rm -rf "$work"
mkdir -p "$work/results"
cp "$DV_SOURCE_DIR/studio/viewers/tracer/tests/data/heating.tdf" "$work/results/heating.tdf"
: >"$work/results/heating.fdc"
: >"$work/results/heating.tio"
printf '%s\n\n%s\n\n\n%s\n' "$work/results/heating.tdf" "$work/results/heating.fdc" "$work/results/heating.tio" >"$work/results.lst"
printf '%s\n%s\n' "$work/one.spt" "$work/two.spt" >"$work/dumps.lst"
printf 'int main(void) { return 0; }\n' >"$work/main.c"
export KOLVANE_BRIDGE_TEXT="été ✓"
export HOME="$work"
cd "$work"
set -- "$java" -Dkolvane.dir="$DV_STAGE/" -Dkolvane.plugins="$viewers" -Djava.library.path="$libdir" \
  -cp "$classes" bridgetest.BridgeTest "$work/results.lst" main.c "$work/dumps.lst"
if command -v xvfb-run >/dev/null 2>&1 && [ -z "${DV_BRIDGE_OFFSCREEN:-}" ]; then
  unset QT_QPA_PLATFORM
  exec xvfb-run -a "$@"
fi
export QT_QPA_PLATFORM=offscreen
exec "$@"
