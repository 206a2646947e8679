# Shared by the fake port scripts: records the script's name and arguments,
# one line each run, tab-separated, in the file PORTEDIT_FAKE_LOG names.
use strict;
use warnings;
use File::Basename;

sub fake_record {
    my $log = $ENV{PORTEDIT_FAKE_LOG} or return;
    open(my $out, '>>', $log) or die "cannot record: $!";
    print $out join("\t", basename($0), @ARGV), "\n";
    close($out);
}

# Fails the way a real script does (two reasons, the last one shown) when
# PORTEDIT_FAKE_FAIL names this script.
sub fake_maybe_fail {
    my $fail = $ENV{PORTEDIT_FAKE_FAIL} // '';
    return unless $fail eq basename($0);
    print STDERR "first reason\n";
    print STDERR "last reason of " . basename($0) . "\n";
    exit 3;
}
1;
