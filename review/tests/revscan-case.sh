# Sourced by the run scripts of the revscan cases: a port directory of the
# case's own (DVLTGT=$WORK/tdp) holding the linux-gcc port's code-review
# files, and helpers that make outputs comparable.
set -u
export DVLTGT="$WORK/tdp"
mkdir -p "$DVLTGT/ana"
cp "$DV_SOURCE_DIR"/ports/linux-gcc/ana/gnuc.def "$DV_SOURCE_DIR"/ports/linux-gcc/ana/gnuc.opp \
   "$DV_SOURCE_DIR"/ports/linux-gcc/ana/gnucpp.def "$DV_SOURCE_DIR"/ports/linux-gcc/ana/gnucpp.opp \
   "$DVLTGT/ana/"

# An object file with its times replaced by "T" and the records of the
# system headers left out (their sizes and times belong to this machine).
xob_normal() {
  perl -ne '
    s/ date="\d+"/ date="T"/g;
    if (/^<sourcefile .*sysinclude="1"/ && !/gnucp?p?\.def"/) { $skip++; next; }
    if ($skip) { $skip++ if /^<sourcefile /; $skip-- if /^<\/sourcefile>/; next; }
    print;' "$1"
}

# Runs revscan and prints its status after its output.
review() {
  revscan "$@"
  echo "status $?"
}

# Runs revscan on a snippet (C or C++ by its extension) and prints the
# violations of the rules its first line names ("/* rules: CRC_… */").
table() {
  rules=$(sed -n '1s/.*rules: *\(.*\)\*\/.*/\1/p' "$1" | tr -s ' ' '|' | sed 's/^|//; s/|$//')
  echo "== $1"
  case $1 in
    *.cpp) revscan "$1" out.xob gnucpp.def gnucpp.opp > out.txt 2>&1 ;;
    *) revscan "$1" out.xob gnuc.def gnuc.opp > out.txt 2>&1 ;;
  esac
  status=$?
  grep -E " ($rules):" out.txt
  [ $status = 0 ] || echo "status $status"
}
