#!/usr/bin/perl
# Checks what the declaration analyser reads from headers against two
# independent parsers.
#
#   cxxana-oracle.pl clang DEVBIN HEADER...   names, kinds, parameter counts and
#                                             enumerator values against libclang
#   cxxana-oracle.pl gcc DEVBIN HEADER...     the re-emitted declarations compile
#                                             after the header (a type mismatch
#                                             does not)
#
# Each header is first preprocessed by the host compiler as a compiler other
# than gcc sees it (no GNU extensions) so that both sides read the same text.
# A header whose name starts with "knr" is C (gnu89); the others are C++98.
# Any diagnostic of the analyser fails the header.
use strict;
use warnings;
use File::Temp qw(tempdir);

my ($mode, $devbin, @headers) = @ARGV;
die "usage: cxxana-oracle.pl clang|gcc DEVBIN HEADER...\n"
  unless $mode && ($mode eq 'clang' || $mode eq 'gcc') && @headers;
my $dir = tempdir(CLEANUP => 1);

sub run_capture {
  my ($cmd, $err) = @_;
  my @out = `$cmd 2>'$err'`;
  return @out;
}

sub slurp {
  my ($file) = @_;
  open my $f, '<', $file or die "$file: $!\n";
  local $/;
  return <$f>;
}

# The oracle lines compared: "operator +" and "operator+" are one name, and
# the compilers' own reserved names are left out.
sub normal {
  my @lines = @_;
  my %seen;
  return sort grep { !$seen{$_}++ }
    grep { !/^\S+ (\S*::)?__/ }
    map { chomp; s/operator (\W)/operator$1/g; $_ } @lines;
}

my $failed = 0;
for my $header (@headers) {
  (my $base = $header) =~ s{.*/}{};
  my $c = $base =~ /^knr/;
  my $pre = "$dir/$base";
  my $cpp = $c ? "gcc -E -P -std=gnu89 -x c" : "g++ -E -P -std=c++98 -x c++";
  my $text = `$cpp -U__GNUC__ '-D__attribute__(x)=' '$header'`;
  die "preprocessing $header failed\n" if $?;
  open my $out, '>', $pre or die;
  # gcc's own va_list type is a built-in of the compilers, not a
  # declaration: the analyser is told it, the compilers are not.
  print $out "typedef char *__builtin_va_list;\n" unless $c;
  print $out $text;
  close $out;

  my @problems;
  if ($mode eq 'clang') {
    my @ours = normal(run_capture("'$devbin/cxxana_dump' -oracle '$pre'", "$dir/err"));
    push @problems, grep { !/^Kolvane-I-/ } split /\n/, slurp("$dir/err");
    my $lang = $c ? '-x c -std=gnu89' : '-x c++ -std=c++98';
    my $plain = "$dir/plain-$base";
    open my $p, '>', $plain or die;
    print $p $text;
    close $p;
    my @theirs = normal(run_capture("'$devbin/cxxana_clang_dump' '$plain' $lang", "/dev/null"));
    my %ours = map { $_ => 1 } @ours;
    my %theirs = map { $_ => 1 } @theirs;
    push @problems, map { "only libclang: $_" } grep { !$ours{$_} } @theirs;
    push @problems, map { "only analyser: $_" } grep { !$theirs{$_} } @ours;
    push @problems, "libclang found nothing" unless @theirs;
    printf "ok: %s (%d declarations)\n", $header, scalar @theirs unless @problems;
  } else {
    my $emit = $c ? '-emit-c' : '-emit';
    my @emitted = run_capture("'$devbin/cxxana_dump' $emit '$pre'", "$dir/err");
    push @problems, grep { !/^Kolvane-I-/ } split /\n/, slurp("$dir/err");
    my $check = "$dir/check." . ($c ? 'c' : 'cpp');
    open my $f, '>', $check or die;
    print $f $text, "\n/* re-emitted */\n", @emitted;
    close $f;
    my $cc = $c ? 'gcc -std=gnu89' : 'g++ -std=c++98';
    my @errors = `$cc -fsyntax-only -w '$check' 2>&1`;
    push @problems, "the re-emitted declarations do not compile:", @errors if $? || @errors;
    push @problems, "nothing was re-emitted" unless @emitted;
    printf "ok: %s (%d declarations re-emitted)\n", $header, scalar @emitted unless @problems;
  }
  if (@problems) {
    $failed++;
    print "FAILED: $header\n";
    print map { "  $_\n" } map { chomp; $_ } @problems;
  }
}
exit($failed ? 1 : 0);
