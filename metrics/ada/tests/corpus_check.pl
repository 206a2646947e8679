#!/usr/bin/perl
# adameter over the Ada sources of Debian's libadacgi, libadasockets and
# libahven (the front end's corpus): every metrics file is well formed, its
# line counts equal cloc's (code = Src1 + Src2, comment = Comment1, blank =
# Empty) and its Halstead lines equal those computed from halstead.pl's
# counts.
#
#   corpus_check.pl WORK
use strict;
use warnings;
use File::Basename;
use File::Copy;
use File::Path qw(make_path remove_tree);
use JSON::PP;
use POSIX qw(setlocale LC_NUMERIC);

setlocale(LC_NUMERIC, 'C');
my ($work) = @ARGV;
die "usage: corpus_check.pl WORK\n" unless $work;
my $here = dirname(__FILE__);
my @corpus = sort glob('/usr/share/ada/adainclude/{adacgi,adasockets,ahven}/*.ad[sb]');
if (!@corpus || system('which cloc >/dev/null 2>&1') != 0) { print "cloc or the Debian Ada sources not available\n"; exit 77; }
remove_tree($work);
make_path("$work/src", "$work/met");
copy($_, "$work/src/") or die "copy $_: $!\n" for @corpus;
chdir $work or die "$work: $!\n";
system("dravoalk -s src.alk src >/dev/null 2>&1") == 0 or die "dravoalk failed\n";
$ENV{DVLTGT} //= "$ENV{DV_SOURCE_DIR}/ports/linux-gcc";
$ENV{DRAVO_SUPPRESS_COPYRIGHT} = 1;

my @files = map { 'src/' . basename($_) } @corpus;
my @failures;
for my $f (@files) {
  my $status = system("adameter $f -ADALINK=src.alk -OUTPUT_DIR=met >/dev/null 2>&1") >> 8;
  push @failures, "$f: adameter status $status" if $status != 0;
}
my @mets = map { 'met/' . basename($_) . '.met' } @files;
my @missing = grep { !-f $_ } @mets;
push @failures, map { "$_: not written" } @missing;
my @present = grep { -f $_ } @mets;
push @failures, "xmllint rejects a metrics file" if system('xmllint', '--noout', @present) != 0;

my $cloc = decode_json(scalar `cloc --by-file --json --quiet @files 2>/dev/null`);
my %counts;
for (`perl $here/halstead.pl @files`) {
  my ($file, @c) = split ' ';
  $counts{$file} = \@c;
}

sub halstead_lines {
  my ($n1, $n2, $N1, $N2) = @_;
  my ($n, $N) = ($n1 + $n2, $N1 + $N2);
  my $volume = $n ? $N * log($n) / log(2) : 0;
  my $difficulty = $n2 ? ($n1 / 2) * ($N2 / $n2) : 0;
  my $effort = $volume * $difficulty;
  return (n1_n2 => $n, N1_N2 => $N, Volume => sprintf('%.2f', $volume), Difficulty => sprintf('%.2f', $difficulty),
          Effort => sprintf('%.2f', $effort), Errors => sprintf('%.2f', $volume / 3000),
          TestingTime => sprintf('%.2f', $effort / 18));
}

my $compared = 0;
for my $f (@files) {
  my $met = 'met/' . basename($f) . '.met';
  next unless -f $met;
  open my $fh, '<', $met or die;
  local $/;
  my $text = <$fh>;
  close $fh;
  # The file's own METRICS element is the last one.
  my ($block) = $text =~ /.*<METRICS>\n(.*?)<\/METRICS>\n<OUTPUT/s or do { push @failures, "$met: no file metrics"; next };
  my %m = $block =~ /<METRIC Key="([^"]+)" Value="([^"]+)"\/>/g;
  my $c = $cloc->{$f} or do { push @failures, "$f: not counted by cloc"; next };
  my %want = (code => $c->{code}, comment => $c->{comment}, blank => $c->{blank});
  my %have = (code => ($m{Src1} // 0) + ($m{Src2} // 0), comment => $m{Comment1} // -1, blank => $m{Empty} // -1);
  for my $k (sort keys %want) {
    push @failures, "$f: $k $have{$k}, cloc $want{$k}" if $have{$k} != $want{$k};
  }
  push @failures, "$f: Total $m{Total}" if $m{Total} != $c->{code} + $c->{comment} + $c->{blank};
  my %h = halstead_lines(@{$counts{$f}});
  for my $k (sort keys %h) {
    push @failures, "$f: $k " . ($m{$k} // 'missing') . ", counted $h{$k}" if ($m{$k} // '') ne $h{$k};
  }
  $compared++;
}
if (@failures) {
  print "FAILED: ", scalar(@failures), " differences\n", map { "  $_\n" } @failures[0 .. ($#failures < 30 ? $#failures : 29)];
  exit 1;
}
print "ok: $compared metrics files agree with cloc and the Halstead counter\n";
exit 0;
