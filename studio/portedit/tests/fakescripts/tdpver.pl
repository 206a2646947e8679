# Fake format-version script: -list prints PORTEDIT_FAKE_VERSIONS (one a
# line, oldest first); -update rewrites the description's Version.
use strict;
use warnings;
use FindBin;
require "$FindBin::Bin/fakelog.pl";
fake_record();
fake_maybe_fail();
if ($ARGV[0] eq '-list') {
    my $versions = $ENV{PORTEDIT_FAKE_VERSIONS} // "Ashby\nBrunel\nTarvel\nZenith";
    print "$_\n" for split /\n/, $versions;
    exit 0;
}
if ($ARGV[0] eq '-update') {
    my ($file, %opt) = ($ARGV[1], @ARGV[2 .. $#ARGV]);
    open(my $in, '<', $file) or die "cannot read $file";
    local $/;
    my $text = <$in>;
    close($in);
    my $to = $opt{'-tover'};
    $text =~ s/<TDP\b([^>]*?)\s+Version="[^"]*"/<TDP$1/;
    $text =~ s/<TDP\b/<TDP Version="$to"/;
    open(my $out, '>', $file) or die "cannot write $file";
    print $out $text;
    close($out);
    exit 0;
}
print STDERR "unknown command\n";
exit 2;
