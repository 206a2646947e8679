#!/usr/bin/perl
# The tagging script of the project's file analysis: run by the studio in
# the project directory with its environment file, it tags $FILENAME (and
# the local headers it includes) with ctags and writes the tag lines into
# $TAGFILE ("tags" when the environment names none): name, file, line,
# kind and the extension fields (class, signature, access ...).
use strict;
use warnings;
use File::Basename qw(dirname);
use File::Spec;

our ($FILENAME, $TAGFILE, $LP_TARGETDIR);
my $environment = shift @ARGV or die "tags.pl: no environment file\n";
do File::Spec->rel2abs($environment) or die "tags.pl: cannot read $environment: " . ($@ || $!) . "\n";
die "tags.pl: no file to analyse\n" unless defined $FILENAME && $FILENAME ne '';
my $output = defined $TAGFILE && $TAGFILE ne '' ? $TAGFILE : 'tags';
die "tags.pl: $FILENAME: no such file\n" unless -f $FILENAME;

# The headers the file includes by name ("x.h"), found beside it.
my @files = ($FILENAME);
if (open my $in, '<', $FILENAME) {
  while (<$in>) {
    next unless /^\s*#\s*include\s*"([^"]+)"/;
    my $header = File::Spec->catfile(dirname($FILENAME), $1);
    $header =~ s{^\./}{};
    push @files, $header if -f $header && !grep { $_ eq $header } @files;
  }
  close $in;
}

# A name that begins with a dash is still a file, never an option of ctags.
my @names = map { /^-/ ? "./$_" : $_ } @files;
$output = "./$output" if $output =~ /^-/;
my @command = ('ctags', '-n', '--sort=no', '--fields=KSsa', '--kinds-C=+p', '--kinds-C++=+p', '-f', $output, @names);
my $status = system { $command[0] } @command;
if ($status != 0) {
  print "tags.pl: ", ($status == -1 ? "cannot run ctags: $!" : "ctags ended with status " . ($status >> 8)), "\n";
  exit 1;
}
exit 0;
