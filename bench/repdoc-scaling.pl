#!/usr/bin/perl
# Scaling benchmark of the report library: generated reports of 10^4, 10^5
# and 10^6 table cells and twice those sizes, each read, laid out and
# exported as HTML by repdoc-check. Each size is timed against its double in
# alternating pairs (processor time of the child, user and system); the
# median ratio of the pairs is printed per step (2.0 for linear growth).
# Usage: bench/repdoc-scaling.pl [BUILD-DIR] [RUNS] [SIZES...]
use strict;
use warnings;
use File::Temp qw(tempdir);
use File::Path qw(remove_tree);
use FindBin;

my $build = shift // 'build';
my $runs = shift // 3;
my @sizes = @ARGV ? @ARGV : (10_000, 100_000, 1_000_000);
my $check = "$build/devbin/repdoc-check";
my $config = "$build/stage/lib/dhtml.cfg";
die "no $check: build studio/repdoc first\n" unless -x $check;
my $generator = "$FindBin::Bin/../studio/repdoc/tests/genreport.pl";
my $dir = tempdir(CLEANUP => 1);
$ENV{QT_QPA_PLATFORM} = 'offscreen';
$ENV{XDG_RUNTIME_DIR} //= $dir;

sub report {
  my ($cells) = @_;
  my $file = "$dir/r$cells.xrd";
  system("perl '$generator' $cells > '$file'") == 0 or die "generator failed\n" unless -f $file;
  return $file;
}

# Processor seconds of one run of the command.
sub cpu {
  my (@command) = @_;
  my @before = times;
  my $pid = fork // die "fork: $!\n";
  if ($pid == 0) {
    open STDOUT, '>', '/dev/null';
    exec @command or exit 127;
  }
  waitpid $pid, 0;
  die "@command failed\n" if $?;
  my @after = times;
  return ($after[2] - $before[2]) + ($after[3] - $before[3]);
}

sub median {
  my @v = sort { $a <=> $b } @_;
  return $v[int(@v / 2)];
}

my %steps = (
  read => sub { my ($f) = @_; ($check, 'check', $f) },
  layout => sub { my ($f) = @_; ($check, 'layout', $f, '800') },
  html => sub { my ($f) = @_; remove_tree("$dir/html"); ($check, 'html', $f, "$dir/html", $config) },
);
printf "%-8s %10s %10s %10s %8s\n", 'step', 'cells', 'time (s)', 'double (s)', 'ratio';
for my $step (qw(read layout html)) {
  for my $cells (@sizes) {
    my ($small, $large) = (report($cells), report(2 * $cells));
    my (@ratios, @a, @b);
    for (1 .. $runs) {
      my $ta = cpu($steps{$step}->($small));
      my $tb = cpu($steps{$step}->($large));
      push @a, $ta;
      push @b, $tb;
      push @ratios, $tb / ($ta || 0.001);
    }
    printf "%-8s %10d %10.2f %10.2f %8.2f\n", $step, $cells, median(@a), median(@b), median(@ratios);
  }
}
