#!/bin/sh
# Build time of the SQLite amalgamation and a small program over it through
# the port's dravocc_gnu (block coverage) against gcc --coverage and against
# plain gcc: compile, link (with the port's runtime build for the driver)
# and a run that checks the three programs print the same thing.
# Usage: bench/drivers-sqlite.sh [BUILD-DIR] (default: build). Each pair in
# alternating runs, medians in seconds of processor time (user + system of
# every process started).
. "$(dirname "$0")/dravocc1-common.sh"
unset DVLTGT
DRIVER="$KOLVANEDIR/targets/linux-gcc/cmd/dravocc_gnu"
[ -x "$KOLVANEDIR/bin/dravocc_gnu" ] || { echo "no dravocc_gnu in $KOLVANEDIR/bin: build first" >&2; exit 1; }
SQLITE=$("$ROOT/build-aux/fetch-sqlite") || { echo "cannot fetch the SQLite amalgamation" >&2; exit 1; }

sqlite_program > "$WORK/run.c"
cp "$SQLITE/sqlite3.c" "$SQLITE/sqlite3.h" "$WORK/"

# build <folder> <compiler words...>: compile both sources, then link.
build() {
  dir=$WORK/$1
  shift
  rm -rf "$dir" && mkdir -p "$dir" && cp "$WORK/sqlite3.c" "$WORK/sqlite3.h" "$WORK/run.c" "$dir/"
  cat > "$dir/build.sh" <<SH
cd "$dir" && rm -f *.o prog && $* -O0 -c sqlite3.c && $* -O0 -c run.c && $* -o prog run.o sqlite3.o -lpthread -lm
SH
}
build plain gcc
build gcov gcc --coverage
build driver "$DRIVER -BLOCK -- gcc"

printf '%-44s %8s %8s %7s\n' "build of sqlite3.c + run.c" "driver" "other" "ratio"
for kind in gcov plain; do
  other="gcc --coverage"
  [ "$kind" = plain ] && other=gcc
  printf '%-44s %8s %8s %7s\n' "dravocc_gnu -BLOCK against $other" \
    $(pair "sh $WORK/driver/build.sh" "sh $WORK/$kind/build.sh")
done
for kind in plain gcov driver; do
  (cd "$WORK/$kind" && ./prog > out.txt) || { echo "$kind program failed" >&2; exit 1; }
done
cmp -s "$WORK/plain/out.txt" "$WORK/driver/out.txt" && cmp -s "$WORK/plain/out.txt" "$WORK/gcov/out.txt" \
  || { echo "the programs print different things" >&2; exit 1; }
echo "programs agree: $(cat "$WORK/plain/out.txt")"
