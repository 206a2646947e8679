#!/usr/bin/perl
# Lists an object-test report for the cases: its nodes ("node TYPE NAME
# STATE"), titles ("title STYLE TEXT"), links ("link TARGET") and table
# rows ("row STYLE:TEXT|..."), the generation time left out.
use strict;
use warnings;

local $/;
my $x = <>;
my @out;
while ($x =~ m{<XROD:NODE name="([^"]*)" type="([^"]*)" state="([^"]*)"|<TITLE [^>]*STYLE="([^"]*)">\s*(?:<LINK TARGET="([^"]*)">\s*)?<TEXT>([^<]*)</TEXT>|<ROW[^>]*>(.*?)</ROW>}gs) {
  if (defined $1) { push @out, "node $2 $1 $3"; next; }
  if (defined $4) { push @out, "title $4 $6" . (defined $5 ? " -> $5" : ""); next; }
  my $row = $7;
  my @cells;
  while ($row =~ m{<CELL_TEXT([^>]*)>([^<]*)</CELL_TEXT>|<CELL STYLE="([^"]*)">(.*?)</CELL>}gs) {
    if (defined $2) {
      my ($attributes, $text) = ($1, $2);
      my ($style) = $attributes =~ /STYLE="([^"]*)"/;
      push @cells, ($style // '') . ":$text";
      next;
    }
    my ($style, $body) = ($3, $4);
    my ($text) = $body =~ m{<TEXT>([^<]*)</TEXT>};
    my ($target) = $body =~ m{TARGET="([^"]*)"};
    push @cells, "$style:" . ($text // '') . (defined $target ? " -> $target" : "");
  }
  my $line = join('|', @cells);
  next if $line =~ /Generation Time/;
  push @out, "row $line";
}
print "$_\n" for @out;
