#!/usr/bin/perl
# Reads a system-test report data file (.rod) on its own and checks every
# line: its tag, its fields (each in double quotes, an inner quote written
# twice, each followed by one blank) and the number of fields of its tag.
# Prints the scenario verdicts of the summary with the failed items of the
# incorrect ones, then the totals:
#   rod-check.pl FILE.rod
# Status 0 when every line is well formed, 1 otherwise.
use strict;
use warnings;

# Fields per tag, the two position fields included where a tag has them.
my %fields = (
  RE => 3, SC => 3, IT => 1, DE => 1, PR => 1, PE => 1, RU => 1, IE => 5, CF => 5, SY => 6, PO => 1,
  DS => 7, FS => 5, XI => 3, DT => 3, XE => 3, YI => 2, YT => 2, FE => 2, DP => 4, FP => 2,
  DA => 7, PA => 7, SN => 8, ID => 7, IC => 9, DW => 7, DX => 4, EV => 8, PP => 4, PQ => 6,
  CH => 4, PT => 5, RD => 7, SE => 4, UN => 4, CO => 3, ER => 3, EX => 2, FB => 3, FT => 3,
  TN => 3, TF => 3, XX => 3, DB => 0, BC => 3, BF => 5,
);
# Tags that may stand only in the header, the items, or the summary.
my %header = map { $_ => 1 } qw(RE SC IT DE PR PE RU IE CF SY PO);

my ($file) = @ARGV;
die "usage: rod-check.pl FILE.rod\n" unless defined $file;
open my $fh, '<:raw', $file or die "cannot read $file: $!\n";
my @errors;
my $part = 'start';
my (@verdicts, @failed, %totals, $current);
while (my $line = <$fh>) {
  my $n = $.;
  unless ($line =~ s/\n\z//) { push @errors, "line $n: no line feed at the end"; }
  my ($tag, $rest);
  if ($n == 1) {
    ($tag, $rest) = $line =~ /\A(DRAVO Gravenel) (.*)\z/s or do { push @errors, "line 1: no header"; last; };
  } else {
    ($tag, $rest) = $line =~ /\A([A-Z]{2}) (.*)\z/s or do { push @errors, "line $n: no tag"; next; };
  }
  my @f;
  while (length $rest) {
    $rest =~ s/\A"((?:[^"]|"")*)" // or do { push @errors, "line $n: bad field at '" . substr($rest, 0, 20) . "'"; last; };
    (my $v = $1) =~ s/""/"/g;
    push @f, $v;
  }
  if ($n == 1) {
    push @errors, "line 1: header of " . scalar(@f) . " fields" unless @f == 4 && $f[0] eq 'v2.6a' && $f[2] eq 'ROD file';
    $part = 'header';
    next;
  }
  my $want = $fields{$tag};
  if (!defined $want) { push @errors, "line $n: unknown tag $tag"; next; }
  push @errors, "line $n: $tag has " . scalar(@f) . " fields, not $want" if @f != $want;
  if ($header{$tag}) {
    push @errors, "line $n: $tag after the header" unless $part eq 'header';
    next;
  }
  if ($tag eq 'DB') { $part = 'summary'; next; }
  if ($tag eq 'BC' || $tag eq 'BF') {
    push @errors, "line $n: $tag before DB" unless $part eq 'summary';
    if ($tag eq 'BC') { push @verdicts, ('  ' x $f[1]) . ($f[0] eq '' ? '(root)' : $f[0]) . " $f[2]"; }
    else { @totals{qw(executed correct incorrect partial time)} = @f; $part = 'end'; }
    next;
  }
  push @errors, "line $n: item $tag in the summary" if $part eq 'summary' || $part eq 'end';
  $part = 'items';
  if ($tag eq 'DS') { $current = $f[0] eq '' ? '(root)' : $f[0]; next; }
  # The items that failed, by their state field.
  my %state = (DA => 0, PA => 0, PQ => 0, DW => 0, DX => 1, SN => 2, ID => 2, IC => 2, RD => 1);
  if (exists $state{$tag}) {
    my $s = $f[$state{$tag}];
    my $bad = $s eq 'KO' || ($s ne 'OK' && $s ne '0' && $tag ne 'DX' && $tag ne 'DW' && $tag ne 'SN');
    push @failed, "$current: $tag " . ($tag eq 'DW' ? $f[1] : $f[0]) if $bad;
  } elsif ($tag eq 'ER' || $tag eq 'EX' || $tag eq 'XX' || $tag eq 'FB') {
    push @failed, "$current: $tag" . (@f > 2 ? " $f[0]" : '');
  }
}
close $fh;
push @errors, "no summary" unless $part eq 'end';
print "$_\n" for @verdicts;
print "failed: $_\n" for @failed;
print "totals: ", join(' ', map { "$_ $totals{$_}" } grep { defined $totals{$_} } qw(executed correct incorrect partial time)), "\n";
if (@errors) { print STDERR "$file: $_\n" for @errors; exit 1; }
exit 0;
