# reparse-vs-dump.sh DIR: for every specification in DIR that gnat accepts,
# writes its mode 2 image into DIR/reparse, analyses the image in place of
# the source and compares the two tree dumps, node addresses, file names and
# source positions aside. Prints each unit whose dumps differ, then a count.
# fe95xref, fe95dump, dravoalk and gcc must be on PATH.
set -e
dir=$1
here=$(cd "$(dirname "$0")" && pwd)
ada95="$here/../../../ports/linux-gcc/ana/ada95.alk"
for tool in fe95xref fe95dump dravoalk gcc; do
  command -v "$tool" > /dev/null || { echo "reparse-vs-dump.sh: $tool not found" >&2; exit 2; }
done
cd "$dir"
dravoalk -s units.alk . > /dev/null
mkdir -p reparse
units=
for f in *.ads; do
  gcc -c -gnatc -gnat95 "$f" > /dev/null 2>&1 || continue
  fe95xref -l "$ada95" -l units.alk -image 2 -file "$f" > "reparse/$f"
  units="$units $f"
done
(cd reparse && dravoalk -s units.alk . > /dev/null)
# Addresses, positions and file names apart, and the notes on the link file
# that replaces the sources by their images.
normal() {
  sed -E -e '/^FE_Warning-LINKUNITCHG/d' -e '/^file : /d' -e 's/0x[0-9A-Fa-f]+//g' \
    -e 's/[0-9]+:[0-9]+\([0-9]+\)//g' -e 's/fichier : [^ ]*//'
}
same=0
for f in $units; do
  unit=$(sed -n -E 's/^ *PACKAGE +([A-Z0-9_.]+) .*/\1/p' "reparse/$f" | head -1)
  fe95dump -l "$ada95" -l units.alk "$unit" 2>&1 | normal > "reparse/${f%.ads}.before"
  fe95dump -l "$ada95" -l units.alk -l reparse/units.alk "$unit" 2>&1 | normal > "reparse/${f%.ads}.after"
  if cmp -s "reparse/${f%.ads}.before" "reparse/${f%.ads}.after"; then
    same=$((same + 1))
  else
    echo "the dump of $unit differs after its image"
  fi
done
echo "$same units give the same dump after their image"
