# errors-vs-gnat.sh DIR: for every specification in DIR, the places
# (line:column) where `gcc -c -gnatc -gnat95` and fe95xref report errors,
# one line a unit:
#   <file>: gnat <places>; ours <places>; same place|DIFFERENT
# "same place" when neither reports an error, or when the first error of
# ours is on a line where gnat reports one. Ends with 1 when a unit differs.
# fe95xref, dravoalk and gcc must be on PATH.
set -e
dir=$1
here=$(cd "$(dirname "$0")" && pwd)
ada95="$here/../../../ports/linux-gcc/ana/ada95.alk"
cd "$dir"
dravoalk -s units.alk . > /dev/null
status=0
for f in *.ads; do
  gnat=$(gcc -c -gnatc -gnat95 "$f" 2>&1 | sed -n "s/^$f:\([0-9]*\):\([0-9]*\): error: .*/\1:\2/p" | sort -t: -k1,1n -k2,2n -u | tr '\n' ' ')
  ours=$(fe95xref -l "$ada95" -l units.alk -file "$f" 2>&1 >/dev/null |
    sed -n "s/^FE_Erreur-[A-Z]* \[$f:\([0-9]*\)\/\([0-9]*\)\].*/\1:\2/p" | tr '\n' ' ')
  gnat=${gnat% }
  ours=${ours% }
  first=${ours%%:*}
  verdict=DIFFERENT
  if [ -z "$gnat" ] && [ -z "$ours" ]; then verdict="same place"; fi
  if [ -n "$ours" ] && echo " $gnat" | grep -q " $first:"; then verdict="same place"; fi
  [ "$verdict" = DIFFERENT ] && status=1
  echo "$f: gnat ${gnat:-none}; ours ${ours:-none}; $verdict"
done
exit $status
