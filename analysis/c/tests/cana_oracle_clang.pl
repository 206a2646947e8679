#!/usr/bin/perl
# Compares what the analyser finds in C headers (names, kinds, members,
# parameter counts) with what libclang finds in the same preprocessed text.
# A diagnostic of the analyser fails the comparison unless its code is
# allowed (a file that repeats a definition has REDEFSYMB, rightly).
# Usage: cana_oracle_clang.pl [--allow CODE]... DEVBIN HEADER...
use strict;
use warnings;
use File::Temp qw(tempdir);

my %allowed;
while (@ARGV >= 2 && $ARGV[0] eq '--allow') {
  shift @ARGV;
  $allowed{shift @ARGV} = 1;
}
my ($devbin, @headers) = @ARGV;
die "usage: cana_oracle_clang.pl [--allow CODE]... DEVBIN HEADER...\n" unless @headers;
my $dir = tempdir(CLEANUP => 1);
# gcc's own va_list type is a built-in of the compiler, not a declaration.
open my $b, '>', "$dir/builtins.h" or die;
print $b "typedef char *__builtin_va_list;\n";
close $b;

my $failed = 0;
for my $header (@headers) {
  (my $base = $header) =~ s{.*/}{};
  my $pre = "$dir/$base.c";
  # Preprocessed as a compiler other than gcc sees it: no GNU extensions.
  system("gcc -E -P -U__GNUC__ -x c '$header' > '$pre'") == 0 or die "gcc -E $header failed\n";
  my @ours = grep { !/__builtin/ } `'$devbin/cana_probe' -modifier restrict dump '$dir/builtins.h' '$pre' 2>'$dir/err'`;
  my $errors = join '', grep { !/^Kolvane-.-(\w+),/ || !$allowed{$1} }
    do { open my $e, '<', "$dir/err" or die; <$e> };
  my %seen;
  my @clang = sort grep { !$seen{$_}++ } `'$devbin/cana_clang_dump' '$pre' -w 2>/dev/null`;
  my %ours = map { $_ => 1 } @ours;
  my %clang = map { $_ => 1 } @clang;
  my @missing = grep { !$ours{$_} } @clang;
  my @extra = grep { !$clang{$_} } @ours;
  if (@missing || @extra || $errors ne '' || !@clang) {
    $failed++;
    print "FAILED: $header\n";
    print "  analyser diagnostics:\n$errors" if $errors ne '';
    print "  only libclang: $_" for @missing;
    print "  only analyser: $_" for @extra;
  } else {
    printf "ok: %s (%d declarations)\n", $header, scalar @clang;
  }
}
exit($failed ? 1 : 0);
