#!/bin/sh
# The code-review analyser revscan with every rule on generated C units of
# 12,500 to 100,000 lines (each twice the one before, written to meet the
# rules that clang-tidy and cppcheck check too), beside clang -fsyntax-only
# (the parse alone), clang-tidy 14 with the paired checks (the same parser
# with the same kind of work) and cppcheck 2.10. Each pair of commands is
# timed in alternating pairs (processor time of each process; the medians
# and the median of the ratios are printed), with the peak memory of one
# run of each; then revscan's growth from one size to the next, and the
# overlap of findings on the smallest unit (tests/recall_check.py).
# Limit: at most 2.2x revscan's time per doubling; exit status 1 past it.
#
#   bench/revscan-rules.sh [BUILD-DIR] [PAIRS]     (default: build, 5)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
PAIRS=${2:-5}
export KOLVANEDIR="$BUILD/stage"
export DVLTGT="$ROOT/ports/linux-gcc"
REVSCAN="$KOLVANEDIR/bin/revscan"
CLANG=$(command -v clang-14 || command -v clang)
TIDY=$(command -v clang-tidy-14 || command -v clang-tidy)
CHECKS="-*,readability-braces-around-statements,hicpp-avoid-goto,hicpp-signed-bitwise,bugprone-macro-parentheses,cppcoreguidelines-narrowing-conversions"
[ -x "$REVSCAN" ] || { echo "no revscan in $KOLVANEDIR/bin: build first" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
. "$ROOT/bench/revscan-common.sh"

status=0
printf '%-7s %-14s %9s %9s %7s %8s %8s %9s\n' lines other revscan-s other-s ratio rev-MB other-MB doubling
previous=""
for lines in 12500 25000 50000 100000; do
  generate_rules $lines > unit$lines.c
  n=$(wc -l < unit$lines.c)
  rev_mb=$(peak_mb "$REVSCAN" unit$lines.c unit$lines.xob gnuc.def gnuc.opp)
  growth=""
  for other in clang clang-tidy cppcheck; do
    case $other in
      clang) set -- "$CLANG" -fsyntax-only -std=gnu17 unit$lines.c ;;
      clang-tidy) set -- "$TIDY" --quiet --checks="$CHECKS" unit$lines.c -- -std=gnu17 ;;
      cppcheck) set -- cppcheck --quiet --enable=all unit$lines.c ;;
    esac
    other_mb=$(peak_mb "$@")
    times=$(pairs "$PAIRS" "$REVSCAN" unit$lines.c unit$lines.xob gnuc.def gnuc.opp -- "$@")
    set -- $times
    if [ $other = clang ]; then
      [ -n "$previous" ] && growth=$(awk -v a="$1" -v b="$previous" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1e-9) }')
      [ -n "$growth" ] && awk -v g="$growth" 'BEGIN { exit !(g > 2.2) }' && status=1
      previous=$1
    fi
    printf '%-7s %-14s %9s %9s %7s %8s %8s %9s\n' "$n" "$other" "$1" "$2" "$3" "$rev_mb" "$other_mb" \
      "$([ $other = clang ] && echo "$growth")"
  done
done
echo
echo "Findings on the $(wc -l < unit12500.c)-line unit (paired check, its findings, matched by revscan at the same line, revscan's own):"
PATH="$KOLVANEDIR/bin:$PATH" python3 "$ROOT/review/tests/recall_check.py" "$DVLTGT" "$WORK/recall" --survey unit12500.c |
  sed -n '1,10p'
[ $status = 0 ] && echo "within the limit (2.2x per doubling)" || echo "the limit was passed"
exit $status
