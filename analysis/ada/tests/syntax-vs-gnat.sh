#!/bin/sh
# syntax-vs-gnat.sh DIR: for every Ada source of DIR, whether gnat
# (`gcc -c -gnats -gnat95`) and the front end (`fe95dump -syntax`) report a
# syntax error. Prints one line per file where they differ ("gnat ok, ours
# rejects: f.ads"), then "<n> files, <g> rejected by gnat, <d> differences".
# Two conventions of gnat are followed: a body file that holds only
# "pragma No_Body;" is checked together with the unit declaration (.ads) of the same
# base name (gnat parses it then), and a file that selects another language
# version by a pragma (Ada_2005, Ada_2012...) is left out, since gnat then
# no longer reads it as Ada 95.
# Needs fe95dump on PATH; ends with 1 when a difference was found.
set -u
dir=$1
for tool in fe95dump gcc; do
  command -v "$tool" > /dev/null || { echo "syntax-vs-gnat: $tool not found" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
jobs=$(nproc 2>/dev/null || echo 2)

ls "$dir" | grep '\.ad[sb]$' | sort > "$work/all"
: > "$work/files"
: > "$work/no_body"
while read -r f; do
  if grep -qi 'pragma *Ada_\(05\|2005\|12\|2012\|2022\|20\|83\) *;' "$dir/$f"; then continue; fi
  if [ -z "$(sed -e 's/--.*//' -e '/^[ \t]*$/d' -e '/^[ \t]*[Pp][Rr][Aa][Gg][Mm][Aa] *No_Body *;[ \t]*$/d' "$dir/$f")" ] &&
     grep -qi 'No_Body' "$dir/$f"; then echo "$f" >> "$work/no_body"; fi
  echo "$f" >> "$work/files"
done < "$work/all"

# One verdict a file and a judge: "ok" or "bad".
mkdir -p "$work/gnat"
dir=$(cd "$dir" && pwd)
export dir work
xargs -P "$jobs" -I{} sh -c '
  f={}
  if (cd "$work/gnat" && gcc -c -gnats -gnat95 "$dir/$f" > /dev/null 2>&1); then g=ok; else g=bad; fi
  if fe95dump -q -syntax -file "$dir/$f" > "$work/out.$f" 2>&1; then o=ok
  elif grep -q "STXERROR\|ILLCHAR" "$work/out.$f"; then o=bad; else o=ok; fi
  rm -f "$work/out.$f"
  echo "$f $g $o"' < "$work/files" | sort > "$work/verdicts"

# A body without body stands with its specification: gnat parses both.
awk '
  FILENAME == ARGV[1] { nobody[$1] = 1; next }
  { gnat[$1] = $2; ours[$1] = $3; order[++n] = $1 }
  END {
    for (i = 1; i <= n; i++) {
      f = order[i]; o = ours[f]
      if (f in nobody) { s = f; sub(/\.adb$/, ".ads", s); if ((s in ours) && ours[s] == "bad") o = "bad" }
      print f, gnat[f], o
    }
  }' "$work/no_body" "$work/verdicts" > "$work/table"

awk '
  $2 == "bad" { rejected++ }
  $2 != $3 { diff++; print ($2 == "ok" ? "gnat ok, ours rejects: " : "gnat rejects, ours ok: ") $1 }
  END { printf "%d files, %d rejected by gnat, %d differences\n", NR, rejected, diff }' "$work/table"
awk '$2 != $3 { exit 1 }' "$work/table"
