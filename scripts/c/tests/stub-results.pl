#!/usr/bin/perl
# Prints the stub results of a test run (.rio) with the names the test
# description (.tdc) gives them: each call line (L), then each stub check
# block (M) that says more than "not called, no call expected". Tests (T)
# and durations (D, the end of an element's call) frame them; variable
# checks outside the blocks are printed as they are.
use strict;
use warnings;

my ($tdc, $rio) = @ARGV;
die "usage: stub-results.pl FILE.tdc FILE.rio\n" unless defined $rio;

my (%stub, %param, $current);
open my $d, '<', $tdc or die "$tdc: $!\n";
while (<$d>) {
  chomp;
  if (/^M(\d+) \S+ (\S+)/ && $1 != 0) { $current = $1; $stub{$1} = $2; }
  elsif (/^L(\d+) (\S+)/ && defined $current) { $param{$current}{$1} = $2; }
}
close $d;

open my $r, '<', $rio or die "$rio: $!\n";
my @block;
my $flush = sub {
  return unless @block;
  my ($head, @checks) = @block;
  @block = ();
  return if @checks == 1 && $checks[0] =~ /^V0 0 RA=T MI=0 MA=0$/ && $head !~ / /;
  print "  $head\n";
  print "    $_\n" for @checks;
};
while (<$r>) {
  chomp;
  if (/^T(\d+)/) { $flush->(); print "test T$1\n"; }
  elsif (/^D\d/) { $flush->(); print " after the call\n"; }
  elsif (/^L(\d+) ([ON]) (.*)/) { print "  call " . ($stub{$1} // "?$1") . " $3 " . ($2 eq 'O' ? 'correct' : 'incorrect') . "\n"; }
  elsif (/^M(\d+)( (\d+))?$/) {
    $flush->();
    next if $1 == 0;
    $current = $1;
    @block = (($stub{$1} // "?$1") . (defined $3 ? " call $3" : ""));
  }
  elsif (@block && /^([VA])(\d+) (.*)/) {
    my $name = $2 == 0 ? 'calls' : ($param{$current}{$2} // "?$2");
    push @block, $2 == 0 ? "V0 $3" : "$name $3";
  }
  elsif (/^[VA]\d+ /) { print "  variable $_\n"; }
}
$flush->();
close $r;
