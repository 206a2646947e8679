#!/bin/sh
# Reviews whole files twice each with one revscan program and checks that
# every run ends with a defined status (0, or 4 when the front end stops),
# with nothing on the error stream but the front end's own stop, and that
# both runs print and record the same (object files compared with their
# times left out).
#
# usage: whole_files.sh REVSCAN PORT-DIR WORK-DIR [-I DIR]... SOURCE...
# PORT-DIR holds ana/gnuc.* and ana/gnucpp.*. With --sqlite as a source, the
# SQLite amalgamation is fetched (status 77 when it cannot be).
set -u
revscan=$1 port=$2 work=$3
shift 3
mkdir -p "$work"
incl=
failures=0 files=0
for source in "$@"; do
  case $source in
    -I) incl_next=1; continue ;;
  esac
  if [ "${incl_next:-}" = 1 ]; then
    incl="${incl:+$incl,}$source"; incl_next=; continue
  fi
  if [ "$source" = --sqlite ]; then
    dir=$("$(dirname "$0")/../../build-aux/fetch-sqlite" 2>/dev/null) || exit 77
    source=$dir/sqlite3.c
  fi
  case $source in
    *.cpp|*.cc) def=gnucpp ;;
    *) def=gnuc ;;
  esac
  base=$files.$(basename "$source")
  for run in 1 2; do
    rm -f "$work/$base.xob"
    DVLTGT=$port "$revscan" "$source" "$work/$base.xob" $def.def $def.opp ${incl:+-INCL=$incl} \
      > "$work/$base.$run.out" 2> "$work/$base.$run.err"
    echo $? > "$work/$base.$run.status"
    sed 's/ date="[0-9]*"//' "$work/$base.xob" > "$work/$base.$run.norm" 2>/dev/null
  done
  files=$((files + 1))
  status=$(cat "$work/$base.1.status")
  problem=
  case $status in
    0) [ -s "$work/$base.1.err" ] && problem="error stream not empty" ;;
    4) grep -q "Compilation terminated" "$work/$base.1.err" || problem="stop without the front end's message" ;;
    *) problem="status $status" ;;
  esac
  for part in status out err norm; do
    cmp -s "$work/$base.1.$part" "$work/$base.2.$part" || problem="${problem:+$problem; }runs differ ($part)"
  done
  if [ -n "$problem" ]; then
    echo "FAIL $source: $problem"
    head -5 "$work/$base.1.err"
    failures=$((failures + 1))
  else
    echo "ok   $source (status $status, $(wc -l < "$work/$base.1.out") violations)"
  fi
done
echo "$((files - failures)) passed, $failures failed"
[ $failures = 0 ]
