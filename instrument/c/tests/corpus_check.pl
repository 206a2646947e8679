#!/usr/bin/perl
# Checks one C source of the corpus: gcc must accept it (the fixture is
# valid C), and the C instrumentor must parse what gcc -E makes of it with
# no syntax error, every leaf of its tree standing where its text is in the
# preprocessed file; dravocc1 must then complete, with every coverage probe
# of functions, blocks, loops and calls, and its output compile with the
# port's coverage header.
#
#   corpus_check.pl SOURCE WORK-DIR      a fixture (first line may hold
#                                        "/* gcc: FLAGS */")
#   corpus_check.pl --sqlite WORK-DIR    the SQLite amalgamation (status 77
#                                        when it cannot be fetched)
use strict;
use warnings;
use File::Path qw(make_path remove_tree);
use File::Basename qw(basename);

my ($source, $work) = @ARGV;
die "usage: corpus_check.pl SOURCE|--sqlite WORK-DIR\n" unless defined $work;
remove_tree($work);
make_path($work);
my $port = "$ENV{DV_SOURCE_DIR}/ports/linux-gcc";
my $def = "$port/ana/dvct.def";
my @flags = ('-std=gnu11');

if ($source eq '--sqlite') {
  my $dir = `$ENV{DV_SOURCE_DIR}/build-aux/fetch-sqlite 2>/dev/null`;
  chomp $dir;
  if ($? != 0 || !-s "$dir/sqlite3.c") { print "SQLite amalgamation not available\n"; exit 77; }
  $source = "$dir/sqlite3.c";
  push @flags, "-I$dir";
} else {
  open my $in, '<', $source or die "$source: $!";
  my $first = <$in>;
  close $in;
  @flags = split ' ', $1 if defined $first && $first =~ m{^/\* gcc: (.*?) \*/};
}

sub run {
  my ($what, @command) = @_;
  my $out = `@command 2>&1`;
  return ($? >> 8, $out);
}

my $name = basename($source);
my ($status, $out) = run('gcc', 'gcc', @flags, '-w', '-fsyntax-only', $source);
fail("gcc rejects $name:\n$out") if $status;
($status, $out) = run('gcc -E', 'gcc', @flags, '-E', '-C', $source, '-o', "$work/source.i");
fail("gcc -E fails on $name:\n$out") if $status;

($status, $out) = run('cc1-probe', 'cc1-probe', '-d', $def, '-check', "$work/source.i");
fail("parse of $name:\n$out") if $status || $out =~ /ERROR/;

$ENV{DVLTGT} = $port;
($status, $out) = run('dravocc1', 'dravocc1', "$work/source.i", "$work/instr.c", 'dvct.def',
                       '-PROC=RET', '-BLOCK=LOGICAL', '-CALL', "-FDCDIR=$work");
fail("dravocc1 on $name ends with status $status:\n$out") if $status;
($status, $out) = run('gcc', 'gcc', @flags, '-w', '-fsyntax-only', '-include', "$port/lib/dvcov.h", "$work/instr.c");
fail("the instrumented file of $name does not compile:\n$out") if $status;
print "ok: $name\n";
exit 0;

sub fail {
  print "FAILED: $_[0]\n";
  exit 1;
}
