#!/usr/bin/perl
# Compares the preprocessor (through cxxpp_dump) with gcc on C sources.
#
#   pp-vs-gcc.pl tokens FILE.c     same token stream as gcc -E -P
#   pp-vs-gcc.pl diverge FILE.c    output equals FILE.out exactly, and gcc's
#                                  tokens differ (an intended divergence)
#   pp-vs-gcc.pl lines FILE.c      every token has gcc's file and line
#   pp-vs-gcc.pl sqlite            the SQLite amalgamation's own lines give
#                                  gcc's tokens (with the host's headers)
#   pp-vs-gcc.pl gcc-options       prints gcc's search folders (-I) and
#                                  predefined macros (-D), one a line
#   pp-vs-gcc.pl if TABLE          every #if of the table takes gcc's branch
#                                  (lines: an expression, a // comment, or a
#                                  directive put before the tests)
#
# Runs in the folder of FILE so that both sides name included files alike.
# cxxpp_dump is taken from $DV_DEVBIN (or PATH).
use strict;
use warnings;
use File::Basename qw(dirname basename);
use File::Temp qw(tempdir);
use Cwd qw(abs_path);

my ($mode, $case) = @ARGV;
die "usage: pp-vs-gcc.pl tokens|diverge|lines|if|sqlite|gcc-options [FILE]\n" unless defined $mode;
my $dump = defined $ENV{DV_DEVBIN} ? "$ENV{DV_DEVBIN}/cxxpp_dump" : 'cxxpp_dump';
# Our predefined macros, given to gcc as well; the host directories stay out.
my @gcc = qw(gcc -E -undef -nostdinc -trigraphs -x c
             -DDVL_WIN32=1 -DUSE_DVU=1 -DDVL_CPLUSPLUS_LANGUAGE=1);
$ENV{DVW_NO_USR_INCLUDE} = 1;
delete @ENV{qw(DVUTGT DVLTGT DVSTGT)};

sub run {
  my (@cmd) = @_;
  my $pid = open(my $h, '-|');
  die "fork: $!" unless defined $pid;
  if (!$pid) { open(STDERR, '>', '/dev/null'); exec(@cmd) or die "exec $cmd[0]: $!"; }
  local $/;
  my $out = <$h> // '';
  close $h;
  return ($out, $? >> 8);
}

my $punct = join '|', map { quotemeta } split ' ',
  '%:%: ... <<= >>= -> ++ -- << >> <= >= == != && || *= /= %= += -= &= ^= |= ## <: :> <% %> %: '
  . '[ ] ( ) { } . & * + - ~ ! / % < > ^ | ? : ; = , #';
# Splits preprocessed text into [token, line] pairs; line markers (ours and
# gcc's) set the file and line of what follows.
sub tokens {
  my ($text) = @_;
  my @t;
  my ($file, $line) = ('', 1);
  for my $l (split /\n/, $text, -1) {
    if ($l =~ /^#(?:line)? (\d+) "((?:[^"\\]|\\.)*)"/) { ($line, $file) = ($1, $2); next; }
    pos($l) = 0;
    while (pos($l) < length $l) {
      if ($l =~ /\G\s+/gc) { next; }
      if ($l =~ /\G((?:L|u8|u|U)?"(?:[^"\\]|\\.)*")/gc
          || $l =~ /\G((?:L|u8|u|U)?'(?:[^'\\]|\\.)*')/gc
          || $l =~ /\G(\.?\d(?:[eEpP][+-]|[\w.])*)/gc
          || $l =~ /\G([A-Za-z_\$][\w\$]*)/gc
          || $l =~ /\G($punct)/gc
          || $l =~ /\G(.)/gc) {
        push @t, [$1, "$file:$line"];
      }
    }
    $line++;
  }
  return @t;
}

sub first_difference {
  my ($a, $b, $with_place) = @_;
  my $n = @$a > @$b ? @$a : @$b;
  for my $i (0 .. $n - 1) {
    my $x = $a->[$i] ? $a->[$i][0] . ($with_place ? " \@$a->[$i][1]" : '') : '(end)';
    my $y = $b->[$i] ? $b->[$i][0] . ($with_place ? " \@$b->[$i][1]" : '') : '(end)';
    next if $x eq $y;
    my $from = $i > 5 ? $i - 5 : 0;
    my $context = join ' ', map { $_->[0] } @$a[$from .. $i - 1];
    return "token $i: ours '$x', gcc '$y' (after: $context)";
  }
  return undef;
}

sub compare {
  my ($ours, $theirs, $with_place) = @_;
  my @a = tokens($ours);
  my @b = tokens($theirs);
  return first_difference(\@a, \@b, $with_place);
}

# gcc's own search folders and predefined macros as options for both sides.
sub gcc_options {
  my ($v) = run('sh', '-c', 'gcc -x c -E -v - </dev/null 2>&1');
  my ($in) = $v =~ /^#include <\.\.\.> search starts here:\n(.*?)^End of search list/ms;
  my @o = map { s/^\s+//r } grep { /\S/ } split /\n/, $in // '';
  @o = map { "-I$_" } @o;
  my ($m) = run('sh', '-c', 'gcc -x c -dM -E - </dev/null');
  push @o, map { /^#define (\w+) (.*)$/ ? ("-D$1=$2") : () } split /\n/, $m;
  return @o;
}

if ($mode eq 'gcc-options') {
  print "$_\n" for gcc_options();
  exit 0;
}

if ($mode eq 'sqlite') {
  my ($folder, $status) = run("$ENV{DV_SOURCE_DIR}/build-aux/fetch-sqlite");
  chomp $folder;
  if ($status || !-s "$folder/sqlite3.c") { print "sqlite amalgamation not available\n"; exit 77; }
  my $src = "$folder/sqlite3.c";
  delete $ENV{DVW_NO_USR_INCLUDE};
  my ($ours, $rc) = run($dump, gcc_options(), $src);
  die "cxxpp_dump ended with status $rc\n" if $rc != 0 && $rc != 3;
  my ($theirs) = run('gcc', '-E', $src);
  my @a = map { $_->[0] } grep { $_->[1] =~ /^\Q$src\E:/ } tokens($ours);
  my @b = map { $_->[0] } grep { $_->[1] =~ /^\Q$src\E:/ } tokens($theirs);
  # __has_attribute is built into gcc, not a macro: the analyser (as any
  # other compiler) takes the fallback and leaves the attribute out.
  my $text = join "\n", @b;
  $text =~ s/__attribute__\n\(\n\(\nfallthrough\n\)\n\)\n;\n//g;
  @b = split /\n/, $text;
  my $d = first_difference([map { [$_] } @a], [map { [$_] } @b], 0);
  die "sqlite3.c: $d\n" if $d;
  print "ok: ", scalar(@a), " tokens of sqlite3.c\n";
  exit 0;
}

$case = abs_path($case);
my $dir = dirname($case);
my $name = basename($case);
chdir $dir or die "chdir $dir: $!";

if ($mode eq 'tokens' || $mode eq 'diverge') {
  my ($ours, $status) = run($dump, $name);
  my ($theirs) = run(@gcc, '-I.', '-P', $name);
  if ($mode eq 'tokens') {
    my $d = compare($ours, $theirs, 0);
    die "$name: $d\n--- ours ---\n$ours--- gcc ---\n$theirs" if $d;
  } else {
    (my $expected_file = $name) =~ s/\.c$/.out/;
    open my $h, '<', $expected_file or die "$expected_file: $!";
    local $/;
    my $expected = <$h>;
    die "$name: output differs from $expected_file\n--- ours ---\n$ours" if $ours ne $expected;
    die "$name: gcc agrees now; move the case to the plain corpus\n"
      unless compare($ours, $theirs, 0);
  }
  print "ok: $name\n";
} elsif ($mode eq 'lines') {
  my @inc = -d 'inc' ? ('-Iinc') : ();
  my ($ours) = run($dump, '-E', @inc, $name);
  my ($theirs) = run(@gcc, @inc, $name);
  my $d = compare($ours, $theirs, 1);
  die "$name: $d\n--- ours ---\n$ours--- gcc ---\n$theirs" if $d;
  print "ok: $name\n";
} elsif ($mode eq 'if') {
  open my $h, '<', $name or die "$name: $!";
  my ($c, $n) = ('', 0);
  my @exprs;
  while (my $l = <$h>) {
    chomp $l;
    next if $l =~ m{^\s*(?://.*)?$};
    if ($l =~ /^#/) { $c .= "$l\n"; next; }
    push @exprs, $l;
    $n++;
    $c .= "#if $l\nT$n\n#else\nF$n\n#endif\n";
  }
  my $tmp = tempdir(CLEANUP => 1);
  open my $o, '>', "$tmp/if.c" or die;
  print $o $c;
  close $o;
  chdir $tmp;
  my ($ours) = run($dump, 'if.c');
  my ($theirs) = run(@gcc, '-P', 'if.c');
  my @a = map { $_->[0] } tokens($ours);
  my @b = map { $_->[0] } tokens($theirs);
  my @bad;
  for my $i (0 .. $#exprs) {
    my ($x, $y) = ($a[$i] // '?', $b[$i] // '?');
    push @bad, "#if $exprs[$i]: ours $x, gcc $y" if $x ne $y;
  }
  die join("\n", "branches differ:", @bad) . "\n" if @bad || @a != @b;
  print "ok: ", scalar(@exprs), " expressions\n";
} else {
  die "unknown mode $mode\n";
}
