#!/usr/bin/perl
# Scaling benchmark of the C source analyser: generated headers of 50,000
# declarations and doubling sizes, each parsed into one symbol table,
# listed and freed by the development probe; prints the time per size and
# the ratio to the previous size (about 2 when growth is linear).
# Usage: bench/cana-scale.pl [BUILD-DIR] [SIZES...]
use strict;
use warnings;
use File::Temp qw(tempdir);
use Time::HiRes qw(time);

my $build = shift // 'build';
my @sizes = @ARGV ? @ARGV : (50_000, 100_000, 200_000, 400_000);
my $probe = "$build/devbin/cana_probe";
die "no $probe: build the analyser's tests first\n" unless -x $probe;
my $dir = tempdir(CLEANUP => 1);

# Five declarations per unit: a typedef, a struct, an enum, a prototype and
# an initialised array; names grow with the unit so that buckets fill.
sub header {
  my ($declarations, $path) = @_;
  open my $h, '>', $path or die "$path: $!";
  for my $i (0 .. $declarations / 5 - 1) {
    print $h "typedef unsigned long t$i;\n",
      "struct s$i { int a; t$i b; struct s$i *next; char name[16]; unsigned flag : 1; };\n",
      "enum e$i { E${i}_0, E${i}_1 = 5, E${i}_2 };\n",
      "extern int f$i(int x, struct s$i *p, const char *fmt, ...);\n",
      "static t$i v$i\[4\] = {1, 2, 3, $i};\n";
  }
  close $h;
}

sub run {
  my ($command, $path) = @_;
  my $start = time;
  system("'$probe' $command '$path' > /dev/null") == 0 or die "cana_probe $command failed on $path\n";
  return time - $start;
}

printf "%12s %10s %10s %8s\n", 'declarations', 'dump s', 'listing s', 'ratio';
my $previous;
for my $n (@sizes) {
  my $path = "$dir/gen$n.h";
  header($n, $path);
  my $dump = run('dump', $path);
  my $listing = run('listing', $path);
  my $ratio = defined $previous ? sprintf('%.2f', $dump / $previous) : '-';
  printf "%12d %10.2f %10.2f %8s\n", $n, $dump, $listing, $ratio;
  $previous = $dump;
}
