#!/usr/bin/perl
# Prints a generated file one logical line a line, so that the tests read it
# whatever the length of the paths it holds: with -c a C harness (the
# pieces of a statement that the writer cut at column 80 joined again),
# with -t a test description (its "&" continuation lines joined).
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/../../../ports/linux-gcc/tests";
use TdcLines qw(logical_lines);

my ($mode, $file) = @ARGV;
die "usage: joined-lines.pl -c|-t FILE\n" unless defined $file && $mode =~ /^-[ct]$/;
if ($mode eq '-t') {
  print "$_\n" for logical_lines($file);
  exit 0;
}
open my $h, '<', $file or die "$file: $!\n";
my $statement = '';
while (my $line = <$h>) {
  chomp $line;
  if ($line =~ /^#/ && $statement eq '') { print "$line\n"; next; }
  $statement .= $line;
  if ($line =~ /[;{}]\s*$/ || $line eq '') { print "$statement\n"; $statement = ''; }
}
print "$statement\n" if $statement ne '';
