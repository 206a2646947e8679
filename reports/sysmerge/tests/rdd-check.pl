#!/usr/bin/perl
# Reads a merged result description and the report data files it was made
# from (in merge order) and checks that every record of every file that the
# merge keeps is in it under its (id, num) pair, that header records keep
# their text, and that each file has its description record with the size
# and checksum of the file (a CRC-16 computed here, bit by bit, whose check
# value over "123456789" is printed first). Equal instance names are
# expected numbered in file order: "X", "X 2", "X 3".
use strict;
use warnings;
use File::Basename qw(basename);

my ($rdd, @rods) = @ARGV;

sub fields {
  my ($line) = @_;
  my ($tag) = $line =~ /^([^"\n]*?)\s*(?:"|$)/;
  my @f;
  push @f, $1 while $line =~ /("(?:[^"]|"")*")/g;
  return ($tag, @f);
}

sub crc16 {
  my ($data) = @_;
  my $crc = 0;
  for my $c (unpack 'C*', $data) {
    $crc ^= $c;
    $crc = ($crc & 1) ? ($crc >> 1) ^ 0x8408 : $crc >> 1 for 1 .. 8;
  }
  return $crc;
}

printf "checksum check value: 0x%04X\n", crc16('123456789');
open my $in, '<', $rdd or die "$rdd: $!";
my @lines = <$in>;
close $in;
my $bad = 0;
print "header: ", ($lines[0] =~ /^DRAVO Gravenel "v2\.6a" "[^"]*" "RDD file" "[^"]+" $/ ? "ok" : "WRONG $lines[0]"), "\n";
my %by_tag;
for my $l (@lines[1 .. $#lines]) {
  my ($tag, @f) = fields($l);
  push @{ $by_tag{$tag} }, \@f;
}
# Which pairs a printed record stands for: its trailing fields, two by two.
sub has_pair {
  my ($f, $id, $num) = @_;
  for (my $i = @$f - 2; $i >= 0; $i -= 2) {
    return 1 if $f->[$i] eq "\"$id\"" && $f->[$i + 1] eq "\"$num\"";
  }
  return 0;
}
# The name each file's instance record should carry: its instance name (or
# result file name when it has no instance), numbered from 2 when an earlier
# file has the same name.
my (%seen_name, @ie_name);
for my $i (0 .. $#rods) {
  open my $r, '<', $rods[$i] or die "$rods[$i]: $!";
  my ($ie) = grep { /^IE / } <$r>;
  close $r;
  next unless $ie;
  my (undef, @f) = fields($ie);
  my $k = $f[0] eq '"0"' ? 1 : 2;
  my $name = $f[$k];
  $f[$k] = substr($name, 0, -1) . ' ' . $seen_name{$name} . '"' if $seen_name{$name}++;
  $ie_name[$i] = [$k, $f[$k]];
}
my %whole = map { $_ => 1 } qw(RE SC IT DE PR PE RU IE BF BC DB);
# Dropped by the merge: comments, call and unit traces, unflagged coverage, end records.
my %skipped = map { $_ => 1 } qw(PT DP FP SE UN CO PP PQ DA PA CF SY PO);
for my $id (1 .. @rods) {
  my $rod = $rods[$id - 1];
  open my $r, '<', $rod or die "$rod: $!";
  my @rl = <$r>;
  close $r;
  my ($kept, $missing) = (0, 0);
  for my $num (1 .. $#rl) {
    my ($tag, @f) = fields($rl[$num]);
    next if $skipped{$tag};
    $f[$ie_name[$id - 1][0]] = $ie_name[$id - 1][1] if $tag eq 'IE' && $ie_name[$id - 1];
    my @hits = grep { has_pair($_, $id, $num) } @{ $by_tag{$tag} || [] };
    if (!@hits) {
      $missing++;
      print "missing: $id $num $tag\n";
      next;
    }
    if ($whole{$tag} && join(' ', @{ $hits[0] }[0 .. $#f]) ne join(' ', @f)) {
      print "changed: $id $num $tag\n";
      $missing++;
    }
    $kept++;
  }
  my $data = do { local $/; open my $b, '<:raw', $rod or die; <$b> };
  my @cf = grep { $_->[0] eq '"' . basename($rod) . '"' && $_->[5] eq "\"$id\"" } @{ $by_tag{CF} || [] };
  my $cf_ok = @cf == 1 && $cf[0][3] eq '"' . length($data) . '"' && $cf[0][4] eq '"' . crc16($data) . '"';
  printf "file %d: %s, %s records found, description %s\n", $id, ($missing ? "$missing MISSING" : "none missing"),
    ($kept > 20 ? "over 20" : $kept), ($cf_ok ? "ok" : "WRONG");
}
