# The log-copy script's stand-in: records its arguments and the Perl
# library directory it was given.
open my $out, '>', $ENV{FAKE_COPY_ARGS} or die "$ENV{FAKE_COPY_ARGS}: $!\n";
print $out "<$_>\n" for @ARGV;
print $out "lib: ", (grep { m{/lib/perl$} } @INC) ? "given" : "missing", "\n";
