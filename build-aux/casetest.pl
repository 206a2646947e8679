#!/usr/bin/perl
# Runs one file-based test case and compares what it left with what it should.
#
# A case is a folder:
#   run              sh script, run in a fresh copy of the case folder
#   expect/status    expected exit status of `run` (0 when absent)
#   expect/stdout    expected standard output (not compared when absent)
#   expect/stderr    expected standard error (not compared when absent)
#   expect/files/P   file P must exist in the work folder with this content
#   expect/absent    one glob a line: nothing may match after the run
# In stdout, stderr and expected files, the work folder's path reads @WORK@
# and the staged install tree's path reads @STAGE@.
# With DV_UPDATE=1 in the environment the expected texts are rewritten.
use strict;
use warnings;
use File::Path qw(make_path remove_tree);
use File::Copy qw(copy);
use File::Find;
use File::Basename qw(dirname);
use Cwd qw(abs_path);

my ($case, $work) = @ARGV;
die "usage: casetest.pl CASE-DIR WORK-DIR\n" unless defined $work;
$case = abs_path($case);
remove_tree($work);
make_path($work);
$work = abs_path($work);

# Copy the case's inputs (everything but expect/) into the work folder.
find({ no_chdir => 1, wanted => sub {
  my $rel = substr($File::Find::name, length($case));
  $rel =~ s{^/}{};
  return if $rel eq '';
  if ($rel eq 'expect' || $rel =~ m{^expect/}) { $File::Find::prune = 1 if -d $_; return; }
  my $dst = "$work/$rel";
  if (-d $_) { make_path($dst); } else { copy($_, $dst) or die "copy $rel: $!"; chmod((stat $_)[2] & 07777, $dst); }
}}, $case);

$ENV{CASE} = $case;
$ENV{WORK} = $work;
chdir $work or die "chdir $work: $!";
my $status = system("sh ./run >.case.stdout 2>.case.stderr </dev/null");
$status = $status == -1 ? 127 : ($status & 127 ? 128 + ($status & 127) : $status >> 8);

my $stage = $ENV{DV_STAGE} // '@NO-STAGE@';
sub slurp { my ($f) = @_; open my $h, '<:raw', $f or return undef; local $/; my $t = <$h>; close $h; return $t // ''; }
sub spew { my ($f, $t) = @_; make_path(dirname($f)); open my $h, '>:raw', $f or die "$f: $!"; print $h $t; close $h; }
sub normal { my ($t) = @_; $t =~ s/\Q$work\E/\@WORK\@/g; $t =~ s/\Q$stage\E/\@STAGE\@/g; return $t; }

my $update = $ENV{DV_UPDATE};
my @fail;
my $want_status = slurp("$case/expect/status");
$want_status = defined $want_status ? ($want_status =~ /(-?\d+)/)[0] : 0;
if ($update) { spew("$case/expect/status", "$status\n"); }
elsif ($status != $want_status) { push @fail, "exit status $status, expected $want_status"; }

my %got = (stdout => normal(slurp('.case.stdout')), stderr => normal(slurp('.case.stderr')));
for my $s (qw(stdout stderr)) {
  my $want = slurp("$case/expect/$s");
  next unless defined $want;
  if ($update) { spew("$case/expect/$s", $got{$s}); next; }
  if ($got{$s} ne $want) { push @fail, diff("expect/$s", $want, $got{$s}); }
}

if (-d "$case/expect/files") {
  find({ no_chdir => 1, wanted => sub {
    return if -d $_;
    my $rel = substr($File::Find::name, length("$case/expect/files/"));
    my $have = slurp("$work/$rel");
    if (!defined $have) { push @fail, "missing output file $rel" unless $update; return; }
    $have = normal($have);
    if ($update) { spew($_, $have); return; }
    my $want = slurp($_);
    push @fail, diff($rel, $want, $have) if $have ne $want;
  }}, "$case/expect/files");
}

my $absent = slurp("$case/expect/absent");
if (defined $absent) {
  for my $pat (grep { /\S/ } split /\n/, $absent) {
    my @hits = grep { -e $_ || -l $_ } glob("$work/$pat");
    push @fail, "should not exist: " . join(' ', map { normal($_) } @hits) if @hits;
  }
}

if (@fail) {
  print "FAILED: $case\n";
  print "  $_\n" for @fail;
  print "--- stderr of run ---\n$got{stderr}" if length $got{stderr} < 4000;
  exit 1;
}
print "ok: $case\n";
exit 0;

sub diff {
  my ($name, $want, $have) = @_;
  my $a = "$work/.case.want"; my $b = "$work/.case.have";
  spew($a, $want); spew($b, $have);
  my $d = `diff -u --label expected --label actual '$a' '$b'`;
  unlink $a, $b;
  return "$name differs:\n$d";
}
