#!/usr/bin/perl
# paste.pl FILE.oti: prints a C++ program made of the fragments of a
# directives file, each pasted where the contract instrumentor puts it, in
# classes of their own (members v_, open_ and locked_ for the conditions):
# the invariants in one member, the conditions of the wrapped methods in
# another, the state chart's tables and evaluation in a third beside
# _dvk_check_state; a stub's entry and exit around its signature's body, a
# counter for each checked method. main runs each of them once against the
# port's runtime (dvl.hpp from $DVLTGT/ana).
use strict;
use warnings;

my $file = shift // die "usage: paste.pl FILE.oti\n";
open my $in, '<', $file or die "$file: $!\n";
my (@sections, $current);
while (my $line = <$in>) {
  if ($line =~ /^@([A-Z]{3})@ {1,2}$/) {
    push @sections, { tag => $1, text => '' };
  } elsif (@sections) {
    $sections[-1]{text} .= $line;
  }
}
close $in;

my (@classes, @stubs, @counters, $owner);
for my $s (@sections) {
  my ($tag, $text) = @$s{qw(tag text)};
  if ($tag eq 'CLS' || $tag eq 'CSS') {
    push @classes, { inv => '', pre => '', post => '', scf => '', scb => '', sck => '' };
    $owner = 'class';
  } elsif ($tag eq 'CSU') {
    @{$classes[-1]}{qw(sum xor)} = $text =~ /^(0x[0-9a-f]+) (0x[0-9a-f]+)/;
  } elsif ($tag eq 'INV') {
    $classes[-1]{inv} .= $text;
  } elsif ($tag eq 'WRP') {
    $owner = 'wrap';
  } elsif ($tag eq 'STB') {
    push @stubs, { signature => $text =~ s/\n\z//r, entry => '', exit => '' };
    $owner = 'stub';
  } elsif ($tag eq 'PRE' || $tag eq 'POS') {
    my $key = $owner eq 'stub' ? ($tag eq 'PRE' ? 'entry' : 'exit') : ($tag eq 'PRE' ? 'pre' : 'post');
    ($owner eq 'stub' ? $stubs[-1] : $classes[-1])->{$key} .= $text;
  } elsif ($tag =~ /^SC[FBK]$/) {
    $classes[-1]{lc $tag} .= $text;
  } elsif ($tag eq 'CHK') {
    push @counters, $text =~ /(\w+)/;
  }
}

print "#include \"$ENV{DVLTGT}/lib/dvrun_obj.h\"\n#include \"$ENV{DVLTGT}/ana/dvl.hpp\"\n\n_dvo_Int _DVO_FileIdList[1];\n";
print "_dvo_Ulong $_ = 0;\n" for @counters;
for my $i (0 .. $#classes) {
  my $c = $classes[$i];
  print "\nclass Synthetic$i {\n public:\n  int v_ = 0;\n  bool open_ = false;\n  bool locked_ = false;\n",
    "  static _dvo_Int _dvk_class_file_id() { return _dvk_class_file($c->{sum}UL, $c->{xor}UL); }\n",
    "  void invariants() {\n$c->{inv}  }\n  void wrapped() {\n$c->{pre}$c->{post}  }\n";
  print "  _dvk_StateType _dvk_state = -1L;\n  _dvk_Boolean _dvk_check_state(_dvk_StateType State) {\n$c->{sck}  }\n",
    "  void evaluate() {\n$c->{scf}$c->{scb}  }\n" if $c->{scb} ne '';
  print "};\n";
}
for my $s (@stubs) {
  my $void = $s->{signature} =~ /^\s*void\b/;
  print "\n$s->{signature}\n{\n$s->{entry}$s->{exit}", ($void ? '' : "return 0;\n"), "}\n";
}
print "\nint main() {\n  _dvo_init((_dvo_Car*)\"pasted.tdf\", 0x0, 0xf4240, 0x1e8480);\n",
  "  _DVO_FileIdList[0] = _dvo_add_source_file(0x1, 0x2);\n";
for my $i (0 .. $#classes) {
  print "  { Synthetic$i s; s.invariants(); s.wrapped();", ($classes[$i]{scb} ne '' ? ' s.evaluate();' : ''), " }\n";
}
print "  _dvo_term();\n  return 0;\n}\n";
