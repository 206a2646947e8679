# Fake UnitTesting.pl of the node host's cases. The build stages link a
# "test program" (a Perl script) from the objects; the execution stage runs
# it: it writes the raw result dump line by line, each trace line only once
# the studio has split the one before into the trace file, so the split is
# seen live; the report stage writes the report and its document.
use strict;
use warnings;
use File::Basename qw(basename);
$| = 1;
my ($envfile, $item) = @ARGV;
our ($NAME, $STAGE, $LOGFILENAME, $INTDIR, $OUTDIR, $TESTPROGRAM_ABS, $DVL_OUT_FILE, $TDFFILE,
     $UNITTESTING_TESTSCRIPTNAME, @OBJECTS);
do $envfile or die "cannot load $envfile: ", ($@ || $!), "\n";
print "UnitTesting: STAGE=$STAGE script=", basename($UNITTESTING_TESTSCRIPTNAME // '?'), " objects=[",
  join(' ', map { basename $_ } @OBJECTS), "]\n";
open my $log, '>>', $LOGFILENAME or die "cannot open $LOGFILENAME: $!\n";
mkdir $INTDIR;
mkdir $OUTDIR;
if ($STAGE =~ /l/) {
  open my $p, '>', $TESTPROGRAM_ABS or die "$TESTPROGRAM_ABS: $!\n";
  print $p <<'PROGRAM';
use strict;
use warnings;
use Time::HiRes qw(sleep);
$| = 1;
my ($dump, $trace) = @ARGV;
sub append { open my $f, '>>', $dump or die "$dump: $!\n"; print $f @_; close $f }
sub seen {
  my ($line) = @_;
  for (1 .. 200) {
    if (open my $f, '<', $trace) { return 1 if grep { $_ eq "$line\n" } <$f> }
    sleep 0.05;
  }
  return 0;
}
for my $i (1 .. 3) {
  append("ID $i step$i\n");
  seen("ID $i step$i") or die "program: trace line $i was not split within 10 s\n";
  print "program: trace line $i split while the program runs\n";
}
append("# results of the run\n", "DC 1 2 3\n", "t\n");
PROGRAM
  close $p;
  chmod 0755, $TESTPROGRAM_ABS;
  printf $log "%-3s %s\n", 'EXE', $TESTPROGRAM_ABS;
}
if ($STAGE =~ /e/) {
  system($^X, $TESTPROGRAM_ABS, $DVL_OUT_FILE, $TDFFILE) == 0 or die "UnitTesting: the test program failed\n";
}
if ($STAGE =~ /r/) {
  for (['RO ', "$OUTDIR/$NAME.ro"], ['XRD', "$OUTDIR/$NAME.xrd"]) {
    open my $o, '>', $_->[1] or die "$_->[1]: $!\n";
    print $o "report of $NAME\n";
    close $o;
    printf $log "%-3s %s\n", @$_;
  }
}
close $log;
exit 0;
