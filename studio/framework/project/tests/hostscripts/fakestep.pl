# The body of the fake port scripts of the node host's cases: prints how it
# was started, reads the environment file the node wrote, writes studio-log
# lines for the files it "makes", and fails or lingers when the node's name
# asks for it ("fail", "failrun" in an execution, "slow").
use strict;
use warnings;
use Cwd qw(getcwd);
use File::Basename qw(basename);

sub fake_step {
  $| = 1;
  my ($kind) = @_;
  my ($envfile, $item) = @ARGV;
  print "$kind: script=", basename($0), " env=", basename($envfile // '?'), " item=[", $item // '?', "]",
    " inc=$INC[0] cwd=", getcwd(), "\n";
  open my $f, '<', $envfile or die "cannot read $envfile: $!\n";
  my @lines = grep { /\S/ } <$f>;
  close $f;
  print "$kind: last line of the environment: $lines[-1]";
  our ($NAME, $STAGE, $CONFIGURATION, $LOGFILENAME, $INTDIR, $OUTDIR);
  do $envfile or die "cannot load $envfile: ", ($@ || $!), "\n";
  print "$kind: NAME=[$NAME] ", ($NAME eq $item ? 'is' : 'is NOT'), " the item name; STAGE=$STAGE",
    " CONFIGURATION=$CONFIGURATION\n";
  # What the node kinds add to the environment.
  our (@VT_ITEM_SELECTION, @VT_FAM_SELECTION, $CODE_INSERTION);
  print "$kind: selection [@VT_ITEM_SELECTION], families [@VT_FAM_SELECTION]\n" if $kind eq 'TestScript';
  print "$kind: CODE_INSERTION=$CODE_INSERTION\n" if $kind eq 'Source';
  our $VT_INSTANCE;
  print "$kind: VT_INSTANCE=$VT_INSTANCE\n" if defined $VT_INSTANCE;
  sleep 30 if $NAME =~ /slow/;
  if ($NAME =~ /fail/ && ($NAME !~ /failrun/ || $STAGE =~ /e/)) {
    print "$kind: $NAME fails as asked\n";
    exit 1;
  }
  (my $base = $NAME) =~ s/[^A-Za-z0-9]/_/g;
  mkdir $INTDIR;
  mkdir $OUTDIR;
  my @made;
  if ($STAGE =~ /[cptl]/) {
    push @made, ['OBJ', "$INTDIR/$base.o"];
    push @made, ['LIB', "$INTDIR/$base.bin"] if $kind eq 'Library';
    push @made, ['EXE', "$INTDIR/$base.bin"] if $kind eq 'Application';
    # A source instrumented for runtime tracing has its static trace.
    our $DVTMODE;
    push @made, ['TSF', "$INTDIR/$base.tsf"] if $kind eq 'Source' && $DVTMODE;
  }
  push @made, ['RO ', "$OUTDIR/$base.ro"], ['XRD', "$OUTDIR/$base.xrd"] if $STAGE =~ /[er]/;
  open my $log, '>>', $LOGFILENAME or die "cannot open $LOGFILENAME: $!\n";
  for my $m (@made) {
    open my $o, '>', $m->[1] or die "$m->[1]: $!\n";
    print $o "made by $kind\n";
    close $o;
    printf $log "%-3s %s\n", @$m;
  }
  # A file outside the node's directories, and a path of thousands of characters.
  printf $log "%-3s %s\n", 'H', getcwd() . "/keep_$base.h" if $NAME =~ /outside/;
  printf $log "%-3s %s\n", 'TXT', "$OUTDIR/" . ('long_' x 1000) . 'end.txt' if $NAME =~ /long/;
  close $log;
  exit 0;
}

1;
