# The rates of a text coverage report (dravocov -OUTPUT=) read back.
package DvPort::CovReport;
use strict;
use warnings;
use Exporter qw(import);
our @EXPORT_OK = qw(read_rates);

# The rate lines of the report's last conclusion (the whole run), in report
# order: [ label, percentage text, hits, total ]; a kind without branches
# has the text "none" or "n/a" and no counts. A block heading starting with
# $block (a file or function name) is read instead when given.
sub read_rates {
  my ($file, $block) = @_;
  open my $fh, '<', $file or die "cannot read $file: $!\n";
  my (@rates, $in);
  while (my $line = <$fh>) {
    chomp $line;
    if ($line =~ /^(\t*)(\S.*?) :$/) {
      my $name = $2;
      $in = defined $block ? $name eq $block : $name =~ /^Conclusion/;
      @rates = () if $in;
      next;
    }
    next unless $in;
    if ($line =~ /^\t+(\S.*?) \.* +(\d+\.\d)% \((\d+)\/(\d+)\)$/) {
      push @rates, [$1, $2, $3, $4];
    } elsif ($line =~ /^\t+(\S.*?) \.* +(none|n\/a|aucun\(e\))$/) {
      push @rates, [$1, $2];
    }
  }
  close $fh;
  return @rates;
}

1;
