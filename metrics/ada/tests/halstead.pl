#!/usr/bin/perl
# Counts the Halstead operators and operands of Ada sources, written apart
# from the tools' scanner to check it: reserved words (Ada 95, or Ada 83
# with -ada83), delimiters, the vertical bar and the tick are operators, one
# class each; character, string and numeric literals are one operand class
# each; identifiers are operands, distinct by their exact text.
#
#   halstead.pl [-ada83] FILE...   prints "FILE n1 n2 N1 N2" for each file
use strict;
use warnings;

my @reserved = qw(abort abs abstract accept access aliased all and array at begin body case constant declare
  delay delta digits do else elsif end entry exception exit for function generic goto if in is limited loop mod
  new not null of or others out package pragma private procedure protected raise range record requeue rem
  renames return reverse select separate subtype tagged task terminate then type until use when while with xor);
my %not_reserved_83 = map { $_ => 1 } qw(abstract aliased protected requeue tagged until);
my @compound = ('=>', '..', '**', ':=', '/=', '>=', '<=', '<<', '<>');
my %single = map { $_ => 1 } split //, '&(*+,-./:;<=>';

sub count {
  my ($text, $ada83) = @_;
  my %reserved = map { $_ => 1 } grep { !($ada83 && $not_reserved_83{$_}) } @reserved;
  my (%operators, %literals, %identifiers);
  my $identifier_uses = 0;
  pos($text) = 0;
  while (pos($text) < length $text) {
    if ($text =~ /\G\s+/gc || $text =~ /\G--[^\n]*/gc) { next; }
    if ($text =~ /\G([A-Za-z](?:_?[A-Za-z0-9])*)/gc) {
      my $word = $1;
      if ($reserved{lc $word}) { $operators{lc $word}++; }
      else { $identifiers{$word} = 1; $identifier_uses++; }
      next;
    }
    if ($text =~ /\G\d[\d_]*(?:#[0-9A-Fa-f_]*(?:\.[0-9A-Fa-f_]*)?#|:[0-9A-Fa-f_]*(?:\.[0-9A-Fa-f_]*)?:|\.\d[\d_]*)?(?:[Ee][+-]?\d[\d_]*)?/gc) {
      $literals{number}++;
      next;
    }
    if ($text =~ /\G"(?:[^"\n]|"")*+"/gc) { $literals{string}++; next; }
    if ($text =~ /\G"[^\n]*/gc) { next; }    # a string left open counts nothing
    if ($text =~ /\G%(?:[^%\n]|%%)*+%/gc) { $literals{string}++; next; }
    # T'('a'): the tick of a qualified expression, then the literal.
    if ($text =~ /\G'(?=\('[\s\S]')/gc) { $operators{"'"}++; next; }
    if ($text =~ /\G'[^\n]'/gc) { $literals{character}++; next; }
    if ($text =~ /\G'/gc) { $operators{"'"}++; next; }
    my $two = substr($text, pos($text), 2);
    if (grep { $_ eq $two } @compound) { $operators{$two}++; pos($text) += 2; next; }
    if ($two eq '>>') { pos($text) += 2; next; }
    my $one = substr($text, pos($text), 1);
    if ($single{$one}) { $operators{$one}++; }
    elsif ($one eq '|' || $one eq '!') { $operators{'|'}++; }
    pos($text) += 1;
  }
  my ($N1, $N2) = (0, $identifier_uses);
  $N1 += $_ for values %operators;
  $N2 += $_ for values %literals;
  return (scalar(keys %operators), scalar(keys %literals) + scalar(keys %identifiers), $N1, $N2);
}

my $ada83 = 0;
if (@ARGV && $ARGV[0] eq '-ada83') { $ada83 = 1; shift @ARGV; }
die "usage: halstead.pl [-ada83] FILE...\n" unless @ARGV;
my $status = 0;
for my $file (@ARGV) {
  my $fh;
  if (!open $fh, '<:raw', $file) { warn "$file: cannot be read\n"; $status = 1; next; }
  local $/;
  my $text = <$fh>;
  close $fh;
  print join(' ', $file, count($text, $ada83)), "\n";
}
exit $status;
