# Fake generator: records its arguments and writes the port's ini file.
use strict;
use warnings;
use FindBin;
require "$FindBin::Bin/fakelog.pl";
fake_record();
fake_maybe_fail();
exit 0;
