#!/usr/bin/perl
# The programs dravocc_gnu starts, in order, watched with strace: for a
# compile-only run gcc -E, dravocc1 @<options file> and gcc -c (with the
# line fixer between them under -pedantic), for a link the port's script
# (which compiles the runtime) and then the link; the program built runs.
# Usage: gnu_chain.pl WORK-DIR. Status 77 when strace is missing.
use strict;
use warnings;
use File::Path qw(make_path remove_tree);
use Cwd qw(abs_path);

my $work = shift or die "usage: gnu_chain.pl WORK-DIR\n";
system('sh', '-c', 'command -v strace >/dev/null') == 0 or do { print "strace is not installed\n"; exit 77 };
remove_tree($work);
make_path($work);
$work = abs_path($work);
chdir $work or die;
my $stage = $ENV{DV_STAGE} or die "DV_STAGE is not set\n";
delete $ENV{DVLTGT};
my $launcher = "$stage/targets/linux-gcc/cmd/dravocc_gnu";

sub spew { my ($f, $t) = @_; open my $h, '>', $f or die "$f: $!"; print $h $t; close $h; }
spew('a.c', "#include <stdio.h>\nint twice(int);\nint main(void) { printf(\"%d\\n\", twice(21)); return 0; }\n");
spew('lib.c', "int twice(int x) { if (x > 0) return 2 * x; return 0; }\n");

# The commands a driver run starts itself, and those its children start, in order.
sub chain {
  my ($name, @command) = @_;
  my $prefix = "$work/$name";
  system('strace', '-f', '-ff', '-qq', '-s', '4096', '-e', 'trace=execve,clone,clone3,vfork,fork', '-o', $prefix,
         @command) == 0 or die "$name: the run failed\n";
  my (%exec, %children);
  for my $file (glob("$prefix.*")) {
    my ($pid) = $file =~ /\.(\d+)$/;
    open my $h, '<', $file or die;
    while (my $line = <$h>) {
      # A process that runs a new program starts its list of children afresh.
      if ($line =~ /^execve\("[^"]*", \[(.*)\], .*\) = 0$/) { $exec{$pid} = [ parse_strings($1) ]; $children{$pid} = [] }
      elsif ($line =~ /^(?:clone3?|vfork|fork)\(.*\) = (\d+)$/) { push @{ $children{$pid} }, $1 }
    }
    unlink $file;
  }
  my ($driver) = grep { $exec{$_}[0] =~ m{/bin/dravocc_gnu$} } keys %exec;
  die "$name: no driver process\n" unless defined $driver;
  my @lines;
  for my $child (grep { $exec{$_} } @{ $children{$driver} // [] }) {
    push @lines, normal(@{ $exec{$child} });
    push @lines, map { '  ' . normal(@{ $exec{$_} }) } grep { $exec{$_} } @{ $children{$child} // [] }
      if $exec{$child}[0] =~ /Kolvaneperl$/;
  }
  return join('', map { "$_\n" } @lines);
}

sub parse_strings {
  my ($text) = @_;
  my @words;
  while ($text =~ /"((?:[^"\\]|\\.)*)"/g) {
    (my $w = $1) =~ s/\\(.)/$1/g;
    push @words, $w;
  }
  return @words;
}

sub normal {
  my $line = join(' ', @_);
  $line =~ s/_dvc\.\w{6}/_dvc.RUN/g;
  $line =~ s/\.TP-\w{6}/.TP-RUN/g;
  $line =~ s/\Q$stage\E/\@STAGE\@/g;
  return $line;
}

my @fail;
my %want = (
  compile => "gcc a.c -E\n"
    . "\@STAGE\@/bin/dravocc1 \@./_dvc.RUN/_dvc0053._op\n"
    . "gcc ./_dvc.RUN/_dvc0052.c -c -o a.o\n",
  pedantic => "gcc lib.c -pedantic -E\n"
    . "\@STAGE\@/bin/linemend ./_dvc.RUN/_dvc0052.i ./_dvc.RUN/_dvc0051.i\n"
    . "\@STAGE\@/bin/dravocc1 \@./_dvc.RUN/_dvc0054._op\n"
    . "gcc ./_dvc.RUN/_dvc0053.c -pedantic -c -o lib.o\n",
  link => "\@STAGE\@/bin/Kolvaneperl -I\@STAGE\@/lib/perl \@STAGE\@/targets/linux-gcc/TDPBatchCC.pl ./_dvc.RUN/env_dravocc.pl\n"
    . "  gcc -O2 -I\@STAGE\@/targets/linux-gcc/lib -c \@STAGE\@/targets/linux-gcc/lib/dvcov.c -o .TP-RUN/part0.o\n"
    . "gcc -o prog a.o lib.o ./TP.o\n",
);
my %got = (
  compile => chain('compile', $launcher, '-BLOCK', '--', 'gcc', '-c', 'a.c'),
  pedantic => chain('pedantic', $launcher, '-BLOCK', '--', 'gcc', '-c', 'lib.c', '-pedantic'),
  link => chain('link', $launcher, '--', 'gcc', '-o', 'prog', 'a.o', 'lib.o'),
);
for my $k (sort keys %want) {
  push @fail, "$k run started:\n$got{$k}--- expected:\n$want{$k}---" if $got{$k} ne $want{$k};
}
my $out = `./prog`;
push @fail, "prog printed: $out" unless $out eq "42\n";
push @fail, "no coverage trace" unless -s 'dravocov.tio';
opendir my $dh, '.' or die;
my @left = grep { /^_dvc|^\.TP-|\._op$|\.i$/ } readdir $dh;
push @fail, "temporary files left: @left" if @left;
if (@fail) { print "FAILED\n", map { "  $_\n" } @fail; exit 1; }
print "ok\n";
exit 0;
