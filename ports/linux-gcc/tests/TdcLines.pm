# Logical lines of a test description (.tdc) or a results file (.rio): the
# framed head ("*" lines) is skipped and "&" lines continue the line before.
package TdcLines;
use strict;
use warnings;
use Exporter 'import';
our @EXPORT_OK = ('logical_lines');

sub logical_lines {
  my ($file) = @_;
  open my $h, '<', $file or die "$file: $!\n";
  my @lines;
  while (my $line = <$h>) {
    chomp $line;
    next if $line =~ /^\*/;
    if ($line =~ /^&(.*)/ && @lines) { $lines[-1] .= $1; next; }
    push @lines, $line;
  }
  return @lines;
}

1;
