#!/usr/bin/perl
# Stands for a tool's Perl script, or, made executable, for its compiled tool:
# says which file ran, with its arguments and the launcher's variables. With
# RECORD_FILE set it also writes its arguments there, each ended by a NUL;
# RECORD_STATUS gives its exit status.
use strict;
use warnings;

if (my $file = $ENV{RECORD_FILE}) {
  open my $fh, '>:raw', $file or die "$file: $!\n";
  print $fh map { "$_\0" } @ARGV;
  close $fh or die "$file: $!\n";
}
print "$0:", (map { " [$_]" } @ARGV), "\n";
print "  $_=", $ENV{$_} // '(unset)', "\n" for qw(DVLTGT DRAVOBIN DRAVOSTUDIO_VERBOSE);
exit($ENV{RECORD_STATUS} // 0);
