#!/usr/bin/perl
# Runs dvspreproCPP on one script of scripts/ and compares its messages and
# exit status with the expectations written at the top of the script:
#   -- args: -SCN=A.B -NOFAST      options after "<script> iface.h out"
#   -- status: 5                   expected exit status (0 when absent)
#   -- E UNKCLPROC t.pts:12        one line a message, in order: severity,
#                                  code and location ("-" without one)
# The banner and the summary are not compared. The script runs in a fresh
# folder holding a copy of scripts/support/. With DV_UPDATE=1 the status and
# message lines of the script are rewritten from what the run gave.
use strict;
use warnings;
use File::Copy qw(copy);
use File::Path qw(make_path remove_tree);
use File::Basename qw(basename dirname);

my ($script, $work) = @ARGV;
die "usage: pts_case.pl SCRIPT WORK-DIR\n" unless defined $work;
my $support = dirname($script) . "/support";
remove_tree($work);
make_path($work);
for my $f (glob("$support/*")) { copy($f, "$work/" . basename($f)) or die "copy $f: $!"; }
my $name = basename($script);
copy($script, "$work/$name") or die "copy $script: $!";

open my $in, '<', $script or die "$script: $!";
my (@args, @want);
my $want_status = 0;
while (<$in>) {
  last unless /^--/;
  if (/^-- args:\s*(.*?)\s*$/) { push @args, split ' ', $1; }
  elsif (/^-- status:\s*(-?\d+)/) { $want_status = $1; }
  elsif (/^-- ([IEWFS] \S+ \S+)\s*$/) { push @want, $1; }
}
close $in;

chdir $work or die "$work: $!";
my $command = join ' ', 'dvspreproCPP', $name, 'iface.h', 'out', @args, '2>messages.txt';
my $status = system($command) >> 8;
open my $msgs, '<', 'messages.txt' or die "messages.txt: $!";
my @got;
while (<$msgs>) {
  next unless /^Kolvane-([IEWFS])-(\w+),  (.*)$/;
  my ($letter, $code, $text) = ($1, $2, $3);
  next if $code =~ /^(STARTEXEC|COPYRIGHT|END\w+)$/;
  my $where = $text =~ /^\[([^\]]+)\]/ ? $1 : '-';
  push @got, "$letter $code $where";
}
close $msgs;

if ($ENV{DV_UPDATE}) {
  open my $old, '<', $script or die "$script: $!";
  my @lines = <$old>;
  close $old;
  my @keep = grep { !/^-- (status:|[IEWFS] )/ } @lines;
  my $i = 0;
  $i++ while $i < @keep && $keep[$i] =~ /^-- (?!args:)/;
  $i++ while $i < @keep && $keep[$i] =~ /^-- args:/;
  my @new = (($status ? ("-- status: $status\n") : ()), map("-- $_\n", @got));
  splice @keep, $i, 0, @new;
  open my $out, '>', $script or die "$script: $!";
  print $out @keep;
  close $out;
  print "updated $name\n";
  exit 0;
}

my @fail;
push @fail, "exit status $status, expected $want_status" if $status != $want_status;
my $got = join("\n", @got);
my $want = join("\n", @want);
push @fail, "messages:\n$got\nexpected:\n$want" if $got ne $want;
if (@fail) {
  print "FAIL $name\n", map("  $_\n", @fail);
  open my $all, '<', 'messages.txt';
  print "full output:\n", <$all>;
  exit 1;
}
print "ok $name\n";
