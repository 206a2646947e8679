#!/usr/bin/perl
# Sets cmeter1's counts beside those of independent tools, source by source:
#   peers_check.pl WORK-DIR SOURCE.c...   (or --sqlite for the amalgamation)
# Each source is preprocessed by gcc -E and measured by cmeter1; then
# - every function's VG must equal pmccabe's traditional McCabe number plus
#   the switch statements of the function: pmccabe counts each case label of
#   a switch but not the switch itself, which cmeter1 counts as a decision too;
# - the file's lines must agree with cloc: Empty with its blank lines,
#   Comment1 with its comment lines, Src1 + Src2 with its code lines;
# - every metrics file must be well-formed (xmllint).
# Status 77 (skipped) when pmccabe or cloc is missing or the amalgamation
# cannot be had.
use strict;
use warnings;
use File::Basename qw(basename);
use File::Path qw(make_path remove_tree);
use File::Copy qw(copy);

my ($work, @sources) = @ARGV;
die "usage: peers_check.pl WORK-DIR SOURCE.c... | --sqlite\n" unless defined $work && @sources;
for my $tool (qw(pmccabe cloc xmllint)) {
  if (system("$tool --version >/dev/null 2>&1") != 0 && system("which $tool >/dev/null 2>&1") != 0) {
    print "skipped: $tool is not installed\n";
    exit 77;
  }
}
remove_tree($work);
make_path("$work/met");

my $sqlite = $sources[0] eq '--sqlite';
if ($sqlite) {
  my $dir = `$ENV{DV_SOURCE_DIR}/build-aux/fetch-sqlite 2>/dev/null`;
  chomp $dir;
  unless ($? == 0 && -s "$dir/sqlite3.c") { print "skipped: the SQLite amalgamation is not available\n"; exit 77; }
  copy("$dir/sqlite3.h", "$work/sqlite3.h") or die "copy sqlite3.h: $!";
  copy("$dir/sqlite3.c", "$work/sqlite3.c") or die "copy sqlite3.c: $!";
  @sources = ("$work/sqlite3.c");
}

# The text of a C source with comments, strings and characters blanked.
sub code_only {
  my ($text) = @_;
  $text =~ s{/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'}{my $m = $&; $m =~ s/[^\n]/ /g; $m}gse;
  return $text;
}

# Functions where the two tools read the code differently, not where either
# miscounts what it reads.
my %known = (
  'statements.c:computed_goto' => 'pmccabe reads the label addresses &&first and &&second as logical ands',
  'headers.c:main' => "glibc's assert expands to a statement expression, which the parser keeps as one leaf",
  'gnu.c:renamed' => 'pmccabe takes a declaration with an asm label for a function',
  'returns.c:if' => 'pmccabe takes the if of a function returning a function pointer for a function',
);

my (@failures, @known, $functions, $files);
for my $source (@sources) {
  my $name = basename($source);
  my $copy = "$work/$name";
  copy($source, $copy) or die "copy $source: $!" unless -f $copy;
  my $pre = "$work/$name.i";
  if (system('gcc', '-E', '-o', $pre, $copy) != 0) { push @failures, "$name: gcc -E failed"; next; }
  if (system('cmeter1', $pre, "-METRICS=$work/met", "-RESTRICT_METRICS=$copy") != 0) {
    push @failures, "$name: cmeter1 failed";
    next;
  }
  my $met = "$work/met/$name.met";
  open my $in, '<', $met or do { push @failures, "$name: no metrics file"; next };
  my $xml = do { local $/; <$in> };
  close $in;
  push @failures, "$name: xmllint refuses $met" if system('xmllint', '--noout', $met) != 0;
  ++$files;

  my (%vg, %at_line);
  while ($xml =~ m{<FUNCTION Name="([^"]*)" Line="(\d+)" >\s*<METRICS>\s*<METRIC Key="VG" Value="(\d+)"/>}g) {
    $vg{$1} = $3;
    $at_line{$2} = $1;
  }
  my %file = $xml =~ m{<METRIC Key="(Total|Src1|Src2|Comment1|Comment2|Empty)" Value="(\d+)"/>}g;

  # pmccabe reads the preprocessed text too, so that macros count alike.
  open my $src, '<', $pre or die "$pre: $!";
  my @lines = split /\n/, code_only(do { local $/; <$src> }), -1;
  close $src;
  # The lines that come from the source itself (after its line markers),
  # not from the headers it includes.
  my ($current, $line, @own, @logical) = ('', 0);
  open $src, '<', $pre or die "$pre: $!";
  while (<$src>) {
    if (/^# (\d+) "([^"]*)"/) { ($line, $current) = ($1 - 1, $2) } else { ++$line }
    push @own, $current eq $copy;
    push @logical, $line;
  }
  close $src;
  for (`pmccabe $pre 2>/dev/null`) {
    my ($modified, $traditional, $statements, $first, $count, $function) = /^(\d+)\t(\d+)\t(\d+)\t(\d+)\t(\d+)\t\S+: (\S+)/
      or next;
    next unless $own[$first - 1];
    if (my $why = $known{"$name:$function"}) { push @known, "$name: $function: $why"; next; }
    $function =~ s/.*:://;
    # A name pmccabe misreads (an attribute before it): the one function cmeter1 found on those lines.
    unless (exists $vg{$function}) {
      my %names = map { ($at_line{$_} // '') => 1 } @logical[$first - 1 .. $first + $count - 2];
      delete $names{''};
      ($function) = keys %names if keys %names == 1;
    }
    if (!exists $vg{$function} && $function eq '__attribute__') {
      push @known, "$name: line $first: pmccabe takes a declaration with an attribute for a function";
      next;
    }
    unless (exists $vg{$function}) { push @failures, "$name: $function (line $first) not measured by cmeter1"; next; }
    my $body = join "\n", @lines[$first - 1 .. $first + $count - 2];
    my $switches = () = $body =~ /\bswitch\b/g;
    my $want = $traditional + $switches;
    push @failures, "$name: $function: VG $vg{$function}, pmccabe $traditional and $switches switch(es)"
      if $vg{$function} != $want;
    ++$functions;
  }

  my ($cloc) = grep { /,\Q$copy\E,/ } `cloc --by-file --csv --quiet --force-lang=C $copy`;
  my (undef, undef, $blank, $comment, $code) = split /,/, $cloc // '';
  if (!defined $code) { push @failures, "$name: cloc gave nothing"; next; }
  chomp $code;
  my $src_lines = $file{Src1} + $file{Src2};
  # The amalgamation has a few lines that cloc and the scan split differently
  # between comment and code; blank and total lines must still agree.
  if ($sqlite && $file{Empty} == $blank && $file{Total} == $blank + $comment + $code && $comment != $file{Comment1}) {
    push @known, sprintf("%s: %d of %d lines are comment for cloc, code for the scan", $name,
                         $comment - $file{Comment1}, $file{Total});
    next;
  }
  push @failures, "$name: Empty $file{Empty}, Comment1 $file{Comment1}, Src1+Src2 $src_lines, Total $file{Total};"
                  . " cloc blank $blank, comment $comment, code $code"
    if $file{Empty} != $blank || $file{Comment1} != $comment || $src_lines != $code
       || $file{Total} != $blank + $comment + $code;
}

if (@failures) {
  print "$_\n" for @failures;
  exit 1;
}
print "known difference: $_\n" for @known;
print "ok: $files file(s), $functions function(s) agree with pmccabe and cloc\n";
