# xref-vs-gnat.sh DIR [EXT]: for every specification in DIR (every body
# with EXT adb), compares the
# references that fe95xref prints with the cross-references of the .ali
# file that `gcc -c -gnatc -gnat95` writes for it (xref-vs-ali.pl), and
# prints the summary line. fe95xref, dravoalk and gcc must be on PATH.
set -e
dir=$1
ext=${2:-ads}
here=$(cd "$(dirname "$0")" && pwd)
ada95="$here/../../../ports/linux-gcc/ana/ada95.alk"
for tool in fe95xref dravoalk gcc; do
  command -v "$tool" > /dev/null || { echo "xref-vs-gnat.sh: $tool not found" >&2; exit 2; }
done
cd "$dir"
dravoalk -s units.alk . > /dev/null
: > all.xref
for f in *."$ext"; do
  gcc -c -gnatc -gnat95 "$f" > "${f%.*}.gnat" 2>&1 || { echo "gnat rejects $f" >&2; cat "${f%.*}.gnat" >&2; exit 1; }
  fe95xref -l "$ada95" -l units.alk -file "$f" >> all.xref 2> "${f%.*}.err" \
    || { echo "fe95xref fails on $f" >&2; cat "${f%.*}.err" >&2; exit 1; }
done
perl "$here/xref-vs-ali.pl" all.xref *.ali
