# Fake encoder: writes the file's bytes in base64 inside one element, or a
# broken document when PORTEDIT_FAKE_ENCODE is "malformed".
use strict;
use warnings;
use FindBin;
use MIME::Base64;
require "$FindBin::Bin/fakelog.pl";
fake_record();
fake_maybe_fail();
my ($file, $output) = @ARGV;
open(my $in, '<:raw', $file) or do { print STDERR "cannot read $file\n"; exit 1 };
local $/;
my $bytes = <$in>;
close($in);
open(my $out, '>', $output) or do { print STDERR "cannot write $output\n"; exit 1 };
if (($ENV{PORTEDIT_FAKE_ENCODE} // '') eq 'malformed') {
    print $out "<ENCODED64 size=\"1\">unterminated";
} else {
    print $out "<ENCODED64 size=\"" . length($bytes) . "\">" . encode_base64($bytes, '') . "</ENCODED64>\n";
}
close($out);
exit 0;
