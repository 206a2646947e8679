#!/usr/bin/perl
# Judges the signature capture of dvoprepro's parser against g++: writes a
# driver script with one STUB and a contract script with one WRAP for each
# declaration of the corpus, reads the captured signatures back from the
# tree dump (dvot_dump), checks that each equals the declaration, and
# compiles them all as declarations with g++ -fsyntax-only.
# Usage: signature-judge.pl CORPUS
use strict;
use warnings;

my ($corpus) = @ARGV;
die "usage: signature-judge.pl CORPUS\n" unless defined $corpus;
open my $in, '<', $corpus or die "$corpus: $!";
my (@decls, $tag, $text);
while (my $line = <$in>) {
  next if !defined $tag && $line =~ /^#(?!#)/;
  if ($line =~ /^## (\w+)$/) {
    push @decls, [$tag, $text] if defined $tag;
    ($tag, $text) = ($1, '');
    next;
  }
  $text .= $line;
}
push @decls, [$tag, $text] if defined $tag;
close $in;
$_->[1] =~ s/^\s+|\s+$//g for @decls;

# The terminators stand in turn on the declaration's own line (unless it
# ends in a line comment), on the next line, and after a REQUIRE clause.
my (@stubs, @wraps);
open my $otd, '>', 'stubs.otd' or die;
open my $otc, '>', 'wraps.otc' or die;
print $otc "CLASS Probe {\n";
for my $i (0 .. $#decls) {
  my ($kind, $decl) = @{$decls[$i]};
  my $way = $i % 3;
  $way = 1 if $way == 0 && $decl =~ m{//[^\n]*$};
  if ($kind eq 'both') {
    push @stubs, $decl;
    print $otd "STUB S$i : $decl",
      ($way == 0 ? " {" : $way == 1 ? "\n{" : "\n  REQUIRE (true) {"), "\n  ...\n}\n";
  }
  push @wraps, $decl;
  print $otc "  WRAP $decl",
    ($way == 0 ? " ENSURE (true)" : $way == 1 ? "\n    ENSURE (true)" : "\n    REQUIRE (true) ENSURE (true)"),
    "\n";
}
print $otc "}\n";
close $otd;
close $otc;

sub unquote {
  my ($q) = @_;
  $q =~ s/\\(.)/$1 eq 'n' ? "\n" : $1 eq 't' ? "\t" : $1 eq 'r' ? "\r" : $1/ge;
  return $q;
}
my $dump = `dvot_dump stubs.otd wraps.otc 2>&1`;
print "dvot_dump failed:\n$dump" and exit 1 if $?;
my @got_stubs = map { unquote($_) } $dump =~ /^\s+signature="((?:[^"\\]|\\.)*)"/mg;
my @got_wraps = map { unquote($_) } $dump =~ /^\s+TK_WRAP .* name="((?:[^"\\]|\\.)*)"$/mg;

my $failed = 0;
sub compare {
  my ($what, $want, $got) = @_;
  for my $i (0 .. $#$want) {
    my $have = $got->[$i] // '(none)';
    next if $have eq $want->[$i];
    print "$what $i captured differently:\n--- declaration\n$want->[$i]\n--- captured\n$have\n";
    $failed = 1;
  }
  if (@$got != @$want) { print "$what: ", scalar(@$got), " captured for ", scalar(@$want), "\n"; $failed = 1; }
}
compare('STUB', \@stubs, \@got_stubs);
compare('WRAP', \@wraps, \@got_wraps);

# The captured texts as declarations; a newline before each ";" so that a
# trailing line comment stays a comment.
open my $cc, '>', 'judge.cc' or die;
print $cc "#include <cstddef>\n#include <functional>\n#include <initializer_list>\n",
          "#include <map>\n#include <string>\n#include <utility>\n#include <vector>\n";
print $cc "namespace stubs {\n", map({ "$_\n;\n" } @got_stubs), "}\n";
print $cc "struct Probe {\n", map({ "$_\n;\n" } @got_wraps), "};\n";
close $cc;
my $errors = `g++ -std=gnu++17 -fsyntax-only judge.cc 2>&1`;
if ($?) { print "g++ refused the captured signatures:\n$errors"; $failed = 1; }
print "signatures: ", scalar(@got_stubs), " STUB, ", scalar(@got_wraps), " WRAP, ",
      ($failed ? "FAILED" : "all captured as written and compiled"), "\n";
exit $failed;
