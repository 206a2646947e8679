#!/usr/bin/perl
# xref-vs-ali.pl OURS ALI...: compares the references that fe95xref printed
# (file OURS) with the cross-references of gnat's .ali files. A reference
# counts when its declaration lies outside the predefined units (neither in
# the front end's predefined environment nor in gnat's run-time).
# Prints each reference of ours that gnat does not have ("not in gnat: ..."),
# then "<n> references, <m> not in gnat; gnat has <g>, <f> of them found".
# With XREF_UNFOUND set, also lists gnat's references we did not print.
# Ends with 1 when a reference of ours is not in gnat's.
use strict;
use warnings;
use File::Basename qw(basename);

my ($ours, @alis) = @ARGV;
die "usage: xref-vs-ali.pl OURS ALI...\n" unless defined $ours && @alis;

my $runtime = `gcc -print-file-name=adainclude 2>/dev/null`;
chomp $runtime;
sub predefined_file {
  my ($f) = @_;
  return 1 if $f =~ m{/ports/linux-gcc/ana/ada/};
  return 1 if $runtime && -e "$runtime/" . basename($f);
  return 0;
}

# gnat's references: "declfile:line:col" -> { "usefile:line:col" => type }.
my %gnat;
for my $ali (@alis) {
  open my $in, '<', $ali or die "$ali: $!\n";
  my @deps;
  my ($section_file, $entity, $current);
  while (my $line = <$in>) {
    chomp $line;
    if ($line =~ /^D (\S+)/) { push @deps, $1; next; }
    if ($line =~ /^X (\d+) (\S+)/) { $section_file = $2; $entity = undef; next; }
    next unless defined $section_file;
    my @tokens;
    if ($line =~ /^\.\s+(.*)$/) {
      next unless defined $entity;
      @tokens = split /\s+/, $1;
    } elsif ($line =~ /^(\d+)(\D)(\d+)(.*)$/) {
      $entity = "$section_file:$1:$3";
      $current = $section_file;
      my $rest = $4;
      # The name and its decorations, then the references.
      @tokens = split /\s+/, $rest;
      shift @tokens;
      shift @tokens if @tokens && $rest =~ /^ /;
    } else {
      next;
    }
    for my $t (@tokens) {
      next unless $t =~ /^(?:(\d+)\|)?(\d+)([a-zA-Z<>=^*+])(?:<[^>]*>)?(\d+)/;
      $current = $deps[$1 - 1] if defined $1 && $deps[$1 - 1];
      $gnat{$entity}{"$current:$2:$4"} = $3;
    }
  }
  close $in;
}

my ($count, $missing) = (0, 0);
my %ours;
open my $in, '<', $ours or die "$ours: $!\n";
while (my $line = <$in>) {
  next unless $line =~ /^(\S+):(\d+):(\d+) (\S+) -> (\S+):(\d+):(\d+)$/;
  my ($uf, $ul, $uc, $name, $df, $dl, $dc) = ($1, $2, $3, $4, $5, $6, $7);
  next if predefined_file($df);
  my $use = basename($uf) . ":$ul:$uc";
  my $decl = basename($df) . ":$dl:$dc";
  $ours{$use} = 1;
  $count++;
  unless ($gnat{$decl} && $gnat{$decl}{$use}) {
    $missing++;
    print "not in gnat: $use $name -> $decl\n";
  }
}
close $in;

# How many of gnat's references into the files we printed did we find.
my %files = map { (split /:/)[0] => 1 } keys %ours;
my ($theirs, $found) = (0, 0);
for my $decl (keys %gnat) {
  my ($df) = split /:/, $decl;
  next if predefined_file($df);
  for my $use (keys %{$gnat{$decl}}) {
    my ($uf) = split /:/, $use;
    next unless $files{$uf};
    next unless $gnat{$decl}{$use} =~ /^[rsmwi]$/;
    $theirs++;
    if ($ours{$use}) { $found++; } elsif ($ENV{XREF_UNFOUND}) { print "unfound: $use -> $decl\n"; }
  }
}
printf "%d references, %d not in gnat; gnat has %d, %d of them found\n", $count, $missing, $theirs, $found;
exit($missing ? 1 : 0);
