#!/usr/bin/perl
# Stands for the installation's BatchSplit.pl: records its arguments (one a
# line, as Perl's string escapes show them) and DRAVOSTUDIO_VERBOSE into
# $FAKE_RECORD, then ends with $FAKE_STATUS.
use strict;
use warnings;
open(my $out, '>', $ENV{FAKE_RECORD}) or die "record: $!";
print $out 'VERBOSE=', ($ENV{DRAVOSTUDIO_VERBOSE} // ''), "\n";
for my $a (@ARGV) {
  (my $shown = $a) =~ s/([^ -~])/sprintf('\\x%02x', ord $1)/ge;
  print $out "<$shown>\n";
}
close $out;
exit($ENV{FAKE_STATUS} // 0);
