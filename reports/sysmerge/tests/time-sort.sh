#!/bin/sh
# time-sort.sh RDD: compares the body of a result description merged with
# -TIME with a stable sort of the same lines by time (GNU sort -s): the
# lines are first put in file order (by the id and num of their pair, which
# keeps an inserted end record behind its begin record), a line without a
# time of its own takes the time of the line before it in its file, and the
# result is sorted by time; among equal times the earlier file comes first.
# Prints whether the orders agree, else the first line where they part.
rdd=$1
tmp=${TMPDIR:-/tmp}/time-sort.$$
perl -ne '
  BEGIN { %at = (XI => 1, DT => 1, XE => 1, DS => 5, DA => 5, DW => 5, EV => 5, SN => 6, RD => 5, FW => 5,
                 FT => 2, TN => 2, TF => 2, FB => 2, IC => 7, ID => 5, YI => -1, YT => -1, FE => -1, FS => -1) }
  next if $. == 1 || /^(RE|SC|IT|DE|PR|PE|RU|IE|CF|SY|PO|DB|BC|BF) /;
  my ($tag) = /^(\S+)/;
  my @f = /"((?:[^"]|"")*)"/g;
  my $t = !exists $at{$tag} ? "" : $at{$tag} < 0 ? 33 : $f[$at{$tag} - 1];
  chomp;
  print join("\t", $f[-2], $f[-1], $., $t, $_), "\n";' "$rdd" >"$tmp.body"
sort -s -t "$(printf '\t')" -k1,1n -k2,2n "$tmp.body" |
  awk -F '\t' -v OFS='\t' '{ if ($4 == "") $4 = last[$1]; else last[$1] = $4; print }' |
  sort -s -t "$(printf '\t')" -k4,4n >"$tmp.sorted"
cut -f5 "$tmp.body" >"$tmp.a"
cut -f5 "$tmp.sorted" >"$tmp.b"
if cmp -s "$tmp.a" "$tmp.b"; then
  echo "$rdd: body in the order of a stable sort by time ($(wc -l <"$tmp.a") lines)"
else
  echo "$rdd: body and a stable sort by time part at:"
  diff "$tmp.a" "$tmp.b" | sed -n '1,12p'
fi
rm -f "$tmp.body" "$tmp.sorted" "$tmp.a" "$tmp.b"
