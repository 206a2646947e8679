#!/usr/bin/perl
# Builds objects and programs with gcc whose data holds ident markers, runs
# our what and the what of CSSC (`sccs what`) on each, and compares the texts
# found, cut at the first byte where either ends a text (ours ends at NUL,
# newline and carriage return; CSSC's also at '"', '>' and '\').
# Run in an empty work folder.
use strict;
use warnings;

my %sources = (
  'plain.c' => <<'C',
static const char ident[] __attribute__((used)) = "@(#) plain module 1.2";
int main(void) { return 0; }
C
  'many.c' => <<'C',
const char a[] = "@(#)first";
const char b[] = "@(#)second\0@(#)after a NUL";
const char c[] = "@@(#)doubled @(#) twice on a line";
const char d[] = "@(#)quote\"d and >angle and back\\slash";
const char e[] = "@(#)line\nbreak@(#)";
const char f[] = "not @(# a marker @(#";
int many(void) { return a[0] + b[0] + c[0] + d[0] + e[0] + f[0]; }
C
  'prog.c' => <<'C',
extern int many(void);
static const char ident[] __attribute__((used)) = "@(#)program 3.0 (c) nobody";
int main(void) { return many() == 0; }
C
);
for my $name (sort keys %sources) {
  open my $fh, '>', $name or die "$name: $!\n";
  print $fh $sources{$name};
  close $fh;
}
sub run {
  my ($cmd) = @_;
  system($cmd) == 0 or die "failed: $cmd\n";
}
run('gcc -c -O2 plain.c many.c prog.c');
run('gcc -O2 -o plain plain.o');
run('gcc -O0 -g -o prog prog.o many.o');
run('ar rc libmany.a many.o prog.o');
my @files = qw(plain.o many.o prog.o plain prog libmany.a);

sub cut {
  my ($text) = @_;
  $text =~ s/["\\>\r].*//s;
  return $text;
}

my $failures = 0;
for my $file (@files) {
  my @ours = map { chomp; s/^\t//; cut($_) } `what $file`;
  die "what $file: status $?\n" if $?;
  my @theirs = map { chomp; s/^\t//; cut($_) } grep { /^\t/ } `sccs what $file`;
  die "sccs what $file: status $?\n" if $?;
  if ("@ours" eq "@theirs" && @ours) {
    printf "%s: %d markers, the same\n", $file, scalar @ours;
  } else {
    print "$file: ours [", join('|', @ours), "], CSSC's [", join('|', @theirs), "]\n";
    $failures++;
  }
}
exit($failures ? 1 : 0);
