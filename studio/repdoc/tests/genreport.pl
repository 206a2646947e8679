#!/usr/bin/perl
# Writes a report of about N table cells (report markup on standard output):
# one document, sections of titled tables of 10 columns, a paragraph and a
# chart every 1000 cells. Used by bench/repdoc-scaling.sh.
# Usage: genreport.pl N
use strict;
use warnings;

my $cells = shift // 10000;
my $rows = int(($cells + 9) / 10);
print "<REPDOC>\n<DOCUMENT TITLE=\"Generated report\" TAG=\"generated\">\n";
my $row = 0;
my $section = 0;
while ($row < $rows) {
  ++$section;
  print "<SECTION TAG=\"s$section\">\n<TITLE LEVEL=\"0\"><TEXT>Part $section</TEXT></TITLE>\n";
  print "<PARAGRAPH><TEXT>Checks of part $section, with a text long enough to wrap once or twice in the usual width of a report viewer window.</TEXT></PARAGRAPH>\n";
  print "<GRAPHIC TYPE=\"HISTOGRAM\" TITLE=\"Verdicts\" WIDTH=\"30\" HEIGHT=\"20\"><AXIS NAME=\"v\" MIN=\"0\" UNITS=\"10\"/>",
        "<CURVE NAME=\"passed\"><POINT v=\"$section\"/></CURVE></GRAPHIC>\n";
  print "<TABLE BORDER=\"1\" WIDTH=\"20,10,10,10,10,10,10,10,5,5\">\n";
  for (my $i = 0; $i < 100 && $row < $rows; ++$i, ++$row) {
    print "<ROW>";
    for my $c (0 .. 9) {
      my $text = $c == 0 ? "check_$row" : ($row * 7 + $c) % 97;
      print "<CELL_TEXT>$text</CELL_TEXT>";
    }
    print "</ROW>\n";
  }
  print "</TABLE>\n</SECTION>\n";
}
print "</DOCUMENT>\n</REPDOC>\n";
