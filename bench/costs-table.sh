#!/bin/sh
# The cost table of instrumented builds and runs, reports and the analysers,
# each against its peer on the same input, from one run:
#   - dravocc1 (default, -BLOCK, -COND=MODIFIED) against gcc -O0 -c of the
#     same preprocessed SQLite amalgamation;
#   - gcc -O0 -c of dravocc1's output (default probes) against gcc -O0 -c
#     of the plain preprocessed file;
#   - a whole build of the amalgamation and a small program through the
#     port's dravocc_gnu -BLOCK against the same build with gcc --coverage;
#   - a 200,000-row SQL workload built in count mode (-PROC=RET
#     -BLOCK=LOGICAL -CALL -COUNT) against the --coverage build, and built
#     in block (flag) mode (-BLOCK) against the plain build;
#   - dravocov against gcovr --txt on the same run, on the amalgamation and
#     on generated programs of 1,000 to 8,000 functions;
#   - cxxpp_dump against gcc -E on sqlite3.c;
#   - cxxana_dump against clang -fsyntax-only on real library headers
#     (those of the set that are installed), preprocessed once for both.
# Each pair is timed in alternating runs (bench/pair-time.pl): the medians
# of processor time and the median of the per-pair ratios, with the goal.
#
#   bench/costs-table.sh [BUILD-DIR [RUNS]]      (defaults: build, 5)
set -eu
. "$(dirname "$0")/dravocc1-common.sh"
RUNS=${2:-5}
PAIR="perl $ROOT/bench/pair-time.pl $RUNS"
DUMP="$BUILD/devbin"
[ -x "$DUMP/cxxpp_dump" ] && [ -x "$DUMP/cxxana_dump" ] || { echo "no cxxpp_dump or cxxana_dump in $DUMP: build first" >&2; exit 1; }
[ -x "$KOLVANEDIR/bin/dravocov" ] || { echo "no dravocov in $KOLVANEDIR/bin: build first" >&2; exit 1; }
command -v gcovr >/dev/null || { echo "gcovr is not installed" >&2; exit 1; }
CLANG=$(command -v clang-14 || command -v clang) || { echo "clang is not installed" >&2; exit 1; }
sqlite_setup
SQLITE_DIR=$SQLITE
cp "$SQLITE_DIR/sqlite3.h" .

printf '%-58s %9s %9s %7s %7s\n' measure ours peer ratio goal
row() {  # label, goal, command of ours, command of the peer
  label=$1 goal=$2
  set -- $($PAIR "$3" "$4")
  printf '%-58s %9s %9s %7s %7s\n' "$label" "$1" "$2" "$3" "$goal"
}

# -- instrumenting and compiling
row "dravocc1 (default) vs gcc -O0 -c, sqlite3.i" "0.10" \
  "$CC1 sqlite3.i d.c dvct.def -FDCNAME=d.fdc" "$CC -c sqlite3.i -o plain.o"
row "dravocc1 -BLOCK vs gcc -O0 -c, sqlite3.i" "0.10" \
  "$CC1 sqlite3.i b.c dvct.def -BLOCK -FDCNAME=b.fdc" "$CC -c sqlite3.i -o plain.o"
row "dravocc1 -COND=MODIFIED vs gcc -O0 -c, sqlite3.i" "0.10" \
  "$CC1 sqlite3.i m.c dvct.def -COND=MODIFIED -FDCNAME=m.fdc" "$CC -c sqlite3.i -o plain.o"
row "gcc -O0 -c of the instrumented file vs of sqlite3.i" "1.15" \
  "$CC -c d.c -o d.o" "$CC -c sqlite3.i -o plain.o"

# -- whole builds: compile both sources, then link
sqlite_program > run.c
build_script() {  # folder, compiler words
  dir=$WORK/$1
  shift
  mkdir -p "$dir" && cp sqlite3.c sqlite3.h run.c "$dir/"
  echo "cd '$dir' && rm -f *.o *.gc* prog && $* -O0 -c sqlite3.c && $* -O0 -c run.c && $* -o prog run.o sqlite3.o -lpthread -lm" > "$dir/build.sh"
}
GNU="env -u DVLTGT $KOLVANEDIR/targets/linux-gcc/cmd/dravocc_gnu"
build_script driver "$GNU -BLOCK -- gcc -std=gnu11 -w"
build_script gcov "gcc -std=gnu11 -w --coverage"
row "whole build: dravocc_gnu -BLOCK -- gcc vs gcc --coverage" "0.90" \
  "sh $WORK/driver/build.sh" "sh $WORK/gcov/build.sh"
(cd "$WORK/driver" && ./prog > out.txt) && (cd "$WORK/gcov" && ./prog > out.txt) &&
  cmp -s "$WORK/driver/out.txt" "$WORK/gcov/out.txt" || { echo "the two builds print different things" >&2; exit 1; }

# -- running the workload
workload_sql 200000 > work.sql
"$CC1" sqlite3.i count.c dvct.def -PROC=RET -BLOCK=LOGICAL -CALL -COUNT -FDCNAME=count.fdc 2>/dev/null
$CC -c count.c -o count.o
$CC -c b.c -o b.o
$CC --coverage -c sqlite3.c -o gcov.o
$CC "$DRIVER" plain.o -o plain -lm -lpthread -ldl
$CC "$DRIVER" count.o "$LIB/dvcov.c" -o counted -lm -lpthread -ldl
$CC "$DRIVER" b.o "$LIB/dvcov.c" -o flagged -lm -lpthread -ldl
$CC --coverage "$DRIVER" gcov.o -o gcovered -lm -lpthread -ldl
for p in plain counted flagged gcovered; do DVC_TIO_NAME=$WORK/check.tio ./$p work.sql > $p.out; done
for p in counted flagged gcovered; do cmp -s plain.out $p.out || { echo "$p prints other things than plain" >&2; exit 1; }; done
row "200k-row workload: count mode vs --coverage build" "1.00" \
  "DVC_TIO_NAME=$WORK/count.tio ./counted work.sql" "./gcovered work.sql"
row "200k-row workload: block (flag) mode vs plain build" "1.03" \
  "DVC_TIO_NAME=$WORK/flag.tio ./flagged work.sql" "./plain work.sql"

# -- coverage reports on the same run
COV="$KOLVANEDIR/bin/dravocov"
report_row() {  # label, program name, flags, extra sources, libraries, arguments...
  label=$1 name=$2 flags=$3 extra=$4 libs=$5
  shift 5
  mkdir -p "$WORK/rep" && cd "$WORK/rep"
  covered_runs "$name" "$flags" "$extra" "$libs" "$@"
  row "$label" "0.05" "$COV $name.fdc run.tio -OUTPUT=dravocov.txt" \
    "gcovr -r . --filter $name.c --txt -o gcovr.txt"
  rm -f "$name".* "${name}_cov.c" cov gcovered ./*.o ./*.gc*
  cd "$WORK"
}
workload_sql 20000 > "$WORK/rep-work.sql"
mkdir -p "$WORK/rep" && cp sqlite3.c "$WORK/rep/"
report_row "dravocov vs gcovr --txt, SQLite amalgamation" sqlite3 "-I$SQLITE_DIR" "$DRIVER" \
  "-lm -lpthread -ldl" "$WORK/rep-work.sql"
for n in 1000 2000 4000 8000; do
  generated_program "$n" > "$WORK/rep/gen$n.c"
  report_row "dravocov vs gcovr --txt, generated $n functions" "gen$n" "" "" ""
done

# -- the analysers: the preprocessor gets gcc's own folders and macros
perl "$ROOT/analysis/cxx/tests/pp-vs-gcc.pl" gcc-options > pp-options
cat > pp.sh <<'SH'
options=$1 dump=$2 src=$3
set -f
IFS='
'
set -- $(cat "$options")
unset IFS
DVW_NO_USR_INCLUDE=1 exec "$dump" "$@" "$src"
SH
row "cxxpp_dump vs gcc -E, sqlite3.c" "0.50" \
  "sh $WORK/pp.sh $WORK/pp-options $DUMP/cxxpp_dump $WORK/sqlite3.c" "gcc -E $WORK/sqlite3.c"

# Real headers, each preprocessed as C++98 without GNU extensions; the
# analyser is told gcc's built-in va_list type, clang knows it.
mkdir -p hdr
headers=0
for h in stdio.h stdlib.h string.h math.h signal.h unistd.h pthread.h time.h wchar.h locale.h \
         sys/socket.h netinet/in.h zlib.h expat.h sqlite3.h X11/Xlib.h X11/Xutil.h GL/gl.h GL/glext.h \
         curses.h png.h ft2build.h libxml/tree.h openssl/ssl.h vulkan/vulkan_core.h gcrypt.h jpeglib.h \
         lzma.h bzlib.h uuid/uuid.h readline/readline.h ffi.h fcntl.h; do
  base=$(echo "$h" | tr / _)
  pre="#include <$h>"
  case $h in
    jpeglib.h|readline/readline.h) pre="#include <stdio.h>
$pre" ;;
    ft2build.h) pre="$pre
#include FT_FREETYPE_H" ;;
  esac
  printf '%s\n' "$pre" | g++ -E -P -std=c++98 -x c++ -U__GNUC__ '-D__attribute__(x)=' \
    -I/usr/include/libxml2 -I/usr/include/freetype2 - > "hdr/plain-$base" 2>/dev/null || continue
  { echo "typedef char *__builtin_va_list;"; cat "hdr/plain-$base"; } > "hdr/$base"
  echo "\"$DUMP/cxxana_dump\" \"$WORK/hdr/$base\" > /dev/null 2>&1 || true" >> ana.sh
  echo "\"$CLANG\" -fsyntax-only -x c++ -std=c++98 \"$WORK/hdr/plain-$base\" > /dev/null 2>&1 || true" >> clang.sh
  headers=$((headers + 1))
done
row "cxxana_dump vs clang -fsyntax-only, $headers real headers" "1.00" "sh $WORK/ana.sh" "sh $WORK/clang.sh"
