# Fake export: records its arguments and writes the text file.
use strict;
use warnings;
use FindBin;
require "$FindBin::Bin/fakelog.pl";
fake_record();
fake_maybe_fail();
open(my $out, '>', $ARGV[1]) or die "cannot write $ARGV[1]";
print $out "exported $ARGV[0]\n";
close($out);
exit 0;
