# Sourced by the cases: a temporary installation inst/ (its Perl, locale,
# script and Perl-library folders) and a port whose cmd/ folder holds the
# launcher as `tool`, with the recording script tool.pl beside it.
mkdir -p inst/bin inst/lib/locale inst/lib/perl inst/lib/scripts port/cmd
ln -s "$(command -v perl)" inst/bin/Kolvaneperl
cp "$DV_STAGE/bin/scriptrunner" port/cmd/tool
cp "$DV_SOURCE_DIR/tools/scriptrunner/tests/record.pl" port/cmd/tool.pl
KOLVANEDIR=$WORK/inst
export KOLVANEDIR
unset DVLTGT DRAVOBIN DRAVOSTUDIO_VERBOSE
