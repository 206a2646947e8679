#!/usr/bin/perl
# typedefsList.pl <environment file> <item name>: the message types a
# system-test script may use, for the studio's system testing wizard. Every
# type named by a typedef in the script node's interface files
# (@DVS_INTERFACE_FILES; a folder stands for its headers) is listed in the
# file "typedeftags" of the node's directory, one a line: its name, the
# header, the first and the last line of the typedef, separated by commas.
# Exit status 0 when the list was written (even empty).
use strict;
use warnings;
use File::Spec;
use FindBin;
use lib "$FindBin::RealBin/lib/perl";
use DvPort::Node;

my $node = DvPort::Node->start('typedefsList.pl');
my @files;
for my $entry (map { File::Spec->rel2abs($_) } $node->list('DVS_INTERFACE_FILES')) {
  if (-d $entry) {
    opendir my $dir, $entry or next;
    push @files, map { File::Spec->catfile($entry, $_) } sort grep { /\.(?:h|hh|hpp|hxx)\z/ } readdir $dir;
  } elsif (-f $entry) {
    push @files, $entry;
  } else {
    $node->warning("the interface file $entry does not exist");
  }
}
my @rows;
push @rows, typedefs($_) for @files;
my $list = 'typedeftags';
open my $out, '>', "$list.part" or $node->fail("cannot write $list: $!");
print $out "$_\n" for @rows;
close $out or $node->fail("cannot write $list: $!");
rename "$list.part", $list or $node->fail("cannot write $list: $!");
$node->note(scalar(@rows) . " message type(s) found in " . scalar(@files) . " file(s)");
$node->finish;

# The typedefs of one header: "name,file,first,last" each. A typedef runs
# from its keyword to the semicolon that closes it outside any braces.
sub typedefs {
  my ($file) = @_;
  open my $in, '<', $file or do { $node->warning("cannot read $file: $!"); return () };
  my @lines = <$in>;
  close $in;
  my $text = join '', @lines;
  # Comments become blanks of the same length, so offsets keep their lines.
  $text =~ s{(/\*.*?\*/|//[^\n]*)}{ $1 =~ s/[^\n]/ /gr }gse;
  my @found;
  while ($text =~ /\btypedef\b/g) {
    my $start = $-[0];
    my ($depth, $end) = (0, undef);
    for (my $i = $+[0]; $i < length $text; ++$i) {
      my $c = substr($text, $i, 1);
      if ($c eq '{') { ++$depth } elsif ($c eq '}') { --$depth } elsif ($c eq ';' && $depth == 0) { $end = $i; last }
    }
    last unless defined $end;
    my $body = substr($text, $start, $end - $start);
    # The declared name: the last identifier, before any array bounds or a
    # function type's parameters.
    my $name;
    if ($body =~ /\(\s*\*\s*(\w+)\s*\)\s*\([^()]*\)\s*\z/) { $name = $1 }
    elsif ($body =~ /(\w+)\s*(?:\[[^\]]*\]\s*)*\z/) { $name = $1 }
    next unless defined $name;
    my $first = 1 + (substr($text, 0, $start) =~ tr/\n//);
    my $last = 1 + (substr($text, 0, $end) =~ tr/\n//);
    push @found, join(',', $name, $file, $first, $last);
    pos($text) = $end + 1;
  }
  return @found;
}
