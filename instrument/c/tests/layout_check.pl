#!/usr/bin/perl
# Checks the annotated structure of real sources: each is preprocessed by
# gcc and instrumented with every coverage probe, compound conditions and
# -METRICS; the instrumented file must compile, its description's
# annotated structure must pass rik_check.pl (markers nest, the shown text is
# the source), and the blank and total line counts of its file node must
# agree with cloc's.
#
#   layout_check.pl SOURCE.c... WORK-DIR
#   layout_check.pl --sqlite WORK-DIR    the SQLite amalgamation (status 77 when unavailable)
use strict;
use warnings;
use Cwd qw(abs_path);
use File::Basename qw(basename dirname);
use File::Copy qw(copy);
use File::Path qw(make_path remove_tree);

my $work = pop @ARGV;
die "usage: layout_check.pl SOURCE.c...|--sqlite WORK-DIR\n" unless defined $work && @ARGV;
my $here = abs_path(dirname(__FILE__));
my @sources = map { abs_path($_) } grep { $_ ne '--sqlite' } @ARGV;
my @include;
if (grep { $_ eq '--sqlite' } @ARGV) {
  my $dir = `$ENV{DV_SOURCE_DIR}/build-aux/fetch-sqlite 2>/dev/null`;
  chomp $dir;
  if ($? != 0 || !-s "$dir/sqlite3.c") { print "SQLite amalgamation not available\n"; exit 77; }
  push @sources, "$dir/sqlite3.c";
}
remove_tree($work);
make_path($work);
chdir $work or die "$work: $!";
$ENV{DVLTGT} = "$ENV{DV_SOURCE_DIR}/ports/linux-gcc";
my $have_cloc = system('cloc --version >/dev/null 2>&1') == 0;
my @failures;

for my $source (@sources) {
  my $name = basename($source, '.c');
  my $dir = dirname($source);
  copy($source, "$name.c") or die "$source: $!";
  my $out = `gcc -std=gnu11 -E -I$dir $name.c -o $name.i 2>&1`;
  if ($?) { push @failures, "$name: gcc -E failed:\n$out"; next; }
  $out = `dravocc1 $name.i ${name}_cov.c dvct.def -PROC=RET -BLOCK=LOGICAL -CALL -COND=COMPOUND -METRICS 2>&1`;
  if ($?) { push @failures, "$name: dravocc1 failed:\n$out"; next; }
  $out = `gcc -std=gnu11 -w -I$dir -c ${name}_cov.c -o ${name}_cov.o 2>&1`;
  push @failures, "$name: the instrumented file does not compile:\n$out" if $?;
  $out = `$^X $here/rik_check.pl $name.fdc 2>&1`;
  push @failures, "$name: $out" if $?;
  open my $fdc, '<', "$name.fdc" or do { push @failures, "$name: no description"; next; };
  my ($lines) = map { /^NODE TYPE=FILE NAME="\Q$name\E\.c" LINES=(\d+(?:,\d+){5})/ ? $1 : () } <$fdc>;
  if (!defined $lines) { push @failures, "$name: no line counts in the file node"; next; }
  my ($total, $code, $mixed, $comment, $blank) = split /,/, $lines;
  push @failures, "$name: $total lines, made of $code + $mixed + $comment + $blank"
    if $total != $code + $mixed + $comment + $blank;
  next unless $have_cloc;
  my ($cloc) = grep { /,\Q$name\E\.c,/ } `cloc --by-file --csv --quiet $name.c`;
  my (undef, undef, $cloc_blank, $cloc_comment, $cloc_code) = split /,/, $cloc // '';
  if (!defined $cloc_code) { push @failures, "$name: cloc gave nothing"; next; }
  my $cloc_total = $cloc_blank + $cloc_comment + $cloc_code;
  push @failures, "$name: $blank blank lines of $total, cloc counts $cloc_blank of $cloc_total"
    if $blank != $cloc_blank || $total != $cloc_total;
}

if (@failures) {
  print "FAILED\n", map { "  $_\n" } @failures;
  exit 1;
}
print "ok: " . scalar(@sources) . " sources" . ($have_cloc ? '' : ' (cloc not installed: line counts not compared)') . "\n";
exit 0;
