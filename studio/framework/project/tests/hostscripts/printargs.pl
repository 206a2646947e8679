# A user command of the node host's cases: prints each argument between
# brackets, one a line, so that the words the node started it with show.
use strict;
use warnings;
$| = 1;
print "command: ", scalar(@ARGV), " arguments\n";
print "  [$_]\n" for @ARGV;
exit(@ARGV && $ARGV[0] eq 'fail' ? 1 : 0);
