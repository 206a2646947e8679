#!/bin/sh
# portedit on generated descriptions of 1000 to 128000 items: loading into
# the tree, a hundred edits through the item editors, and saving; the total
# time of each doubling (median of three runs) should stay at most 2.2x.
# Usage: bench/portedit-scale.sh BUILD-DIR
set -eu
build=${1:?usage: portedit-scale.sh BUILD-DIR}
bench="$build/devbin/portedit-bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

median3() { sort -n | sed -n 2p; }
prev=""
worst=0
printf '%8s %8s %8s %8s %8s %7s\n' items load edit save total ratio
for n in 1000 2000 4000 8000 16000 32000 64000 128000; do
  for run in 1 2 3; do "$bench" $n "$work"; done > "$work/runs"
  load=$(awk '{print $2}' "$work/runs" | median3)
  edit=$(awk '{print $3}' "$work/runs" | median3)
  save=$(awk '{print $4}' "$work/runs" | median3)
  total=$(awk '{print $2 + $3 + $4}' "$work/runs" | median3)
  ratio=-
  if [ -n "$prev" ]; then
    ratio=$(echo "scale=2; $total / $prev" | bc)
    worst=$(echo "if ($ratio > $worst) $ratio else $worst" | bc)
  fi
  printf '%8s %8s %8s %8s %8s %7s\n' $n $load $edit $save $total $ratio
  prev=$total
done
echo "worst doubling: ${worst}x (goal: at most 2.2x)"
