#!/usr/bin/perl
# Writes the manager's environment file for each source of a small project
# and runs the staged port's Metrics.pl on it; prints the status, the log's
# MET lines and what the metrics files hold.
use strict;
use warnings;
use Cwd qw(getcwd);
use File::Path qw(make_path);
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl";
use StudioNodes;
use StudioPerlGen;
use DvPort::Perl qw(assign);

my $work = getcwd();
my $dir = "$work/project 'q' one";
make_path("$dir/src", "$dir/include");
sub spew { my ($file, $text) = @_; open my $fh, '>', $file or die "$file: $!\n"; print $fh $text; close $fh or die; }
spew("$dir/include/limits.h", "static int limit(int v) { return v > 9 ? 9 : v; }\n");
spew("$dir/src/meter.c", <<'C');
#include "limits.h"
int meter(int v)
{
#ifdef WITH_RANGE
  if (v < 0 || v > 100) return -1;
#endif
  return limit(v);
}
C
spew("$dir/src/meter.h", "static inline int twice(int v) { return v && v < 1000 ? 2 * v : 0; }\n");
spew("$dir/src/notes.txt", "not a source\n");
spew("$dir/src/gauge.adb", <<'ADA');
procedure Gauge (V : in out Integer) is
begin
   if V > 10 and then V < 20 then
      V := 10;
   elsif V < 0 then
      V := 0;
   end if;
end Gauge;
ADA
spew("$dir/src/broken.c", "int broken(int v) { return v +; }\n");

my $studio = StudioNodes->new(install => { home => $ENV{DV_STAGE}, bin => "$ENV{DV_STAGE}/bin",
                                           scripts => "$ENV{DV_STAGE}/lib/scripts" },
                              perl => $^X, targets => ["$ENV{DV_STAGE}/targets/linux-gcc"]);
my $project = $studio->project(name => 'metered', directory => $dir);
my $config = $studio->configuration('Default', 'linux-gcc', sourceLanguage => 'C', ge_incdir => ['include'],
                                    tcflags => 'WITH_RANGE');
my $node = $studio->node($project, kind => 'unit_testing', name => 'meter test', config => $config);

my $log = "$dir/metrics manager.log";
for my $source (qw(src/meter.c src/meter.h src/gauge.adb src/notes.txt src/broken.c)) {
  my $env = "$dir/environment_metrics.pl";
  open my $out, '>', $env or die "$env: $!\n";
  StudioPerlGen::generate_env($out, $node);
  StudioPerlGen::kind_lines($out, $node);
  print $out assign(METDIR => $dir), assign(FILENAME => "$dir/$source"), assign(LOGFILENAME2 => $log), "\n1;\n";
  close $out or die;
  unlink $log;
  chdir $dir or die;
  my $output = `$^X "$ENV{DV_STAGE}/targets/linux-gcc/Metrics.pl" "$env" 2>&1`;
  my $status = $? >> 8;
  chdir $work or die;
  $output =~ s/\Q$dir\E/<project>/g;
  print "== $source: status $status\n", grep { !/^Kolvane cmeter1 - (?:WARNING|ERROR)|^  / } split /^/, $output;
  next unless open my $in, '<', $log;
  while (my $line = <$in>) {
    my ($kind, $file) = $line =~ /^(\S+) (.*)$/ or next;
    print "log: $kind ", $file =~ s/\Q$dir\E/<project>/r, "\n";
    print "  $_" for map { s/\Q$dir\E/<project>/gr } `perl "$ENV{DV_SOURCE_DIR}/metrics/c/tests/metlist.pl" "$file"`;
  }
}
opendir my $listing, $dir or die "$dir: $!\n";
print "metrics files: ", join(' ', sort grep { /\.met\z/ } readdir $listing), "\n";
