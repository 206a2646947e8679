#!/bin/sh
# same-verdicts.sh SCRIPT [dravopreproADA options...]: builds and runs the
# harness of a script compiler case (build-ada-harness, which prints the
# verdicts check-rio.pl reads from the description and the results), makes
# its report data with dravopostproada, and prints the report's verdicts
# (rod-verdicts.pl) and whether they are the same checks with the same
# verdicts and values as check-rio.pl gives. Failed parts of a composite
# value, exceptions and calls no description covers are left out of the
# comparison. Set ADA_UNITS as for build-ada-harness.
. "$DV_SOURCE_DIR/reports/unittest-ada/tests/fixtures/case-env.sh"
script=$1
shift
base=$(basename "$script" .ptu)
sh "$DV_SOURCE_DIR/scripts/ada/tests/build-ada-harness" "$script" "$@" > perl.txt 2> harness.log || {
  cat harness.log perl.txt
  exit 1
}
cp "obj/$base.rio" .
dravopostproada "$base" "$base.rod" 2>&1 | grep -v "STARTEXEC\|TEST_ERRO"
perl "$DV_SOURCE_DIR/reports/unittest-ada/tests/rod-verdicts.pl" "$base.rod" > rod.txt
cat rod.txt
# check-rio.pl shows the loop of a variable ("[J1=2]"), the report the
# test's qualified name: the loop is left out.
grep -v '^  \|^exception \|^error: \|not described$\|^Kolvane-\|^checks: ' perl.txt |
  sed 's/ \[J[^]]*\]//' | sort > perl.sorted
# Values drawn at random: check-rio.pl shows "(random)"; the values of a
# name that is drawn at random anywhere are compared as "(random)".
perl -ne 'print "$1\n" if / (?:PASS|FAIL) \(random\)$/ && /^(\S+)/' perl.sorted > random.txt
randomize() {
  perl -e 'open(my $r, "<", "random.txt"); my %r = map { chomp; ($_ => 1) } <$r>;
           while (<STDIN>) { s/^(\S+) (PASS|FAIL) .*$/$1 $2 (random)/ if /^(\S+) / && $r{$1}; print }' | sort
}
randomize < perl.sorted > perl.txt.sorted
mv perl.txt.sorted perl.sorted
grep -v '^checks: ' rod.txt | randomize > rod.sorted
if cmp -s perl.sorted rod.sorted; then
  echo "same verdicts as check-rio.pl"
else
  echo "verdicts differ from check-rio.pl:"
  diff perl.sorted rod.sorted
fi
