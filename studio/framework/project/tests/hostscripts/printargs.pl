# A user command of the node host's cases: prints each argument between
# brackets, one a line, so that the words the node started it with show.
# Started as "Make" it also makes object files whose names hold blanks and
# quotes, and notes them in the studio log its environment file names.
use strict;
use warnings;
$| = 1;
print "command: ", scalar(@ARGV), " arguments\n";
print "  [$_]\n" for @ARGV;
if (@ARGV && $ARGV[0] eq 'Make') {
  my ($env) = glob 'environment_node*.pl';
  our $LOGFILENAME;
  do "./$env" or die "cannot load $env\n";
  mkdir 'obj';
  open my $log, '>>', $LOGFILENAME or die "$LOGFILENAME: $!\n";
  for my $name ('a b.o', "it's.o", 'say "hi".o') {
    open my $o, '>', "obj/$name" or die "obj/$name: $!\n";
    close $o;
    print $log "OBJ obj/$name\n";
  }
  close $log;
}
exit(@ARGV && $ARGV[0] eq 'fail' ? 1 : 0);
