#!/bin/sh
# Scaling of what over files of 1 MB to 1 GB (doubling), beside the what of
# CSSC and grep -a on the same files (their output goes to a file: grep
# stops at the first match when it writes to /dev/null). Each file is mostly
# binary noise with an ident marker every 64 KB; each command runs three
# times in turn (ours, CSSC's, grep) and the median is kept. Prints the
# seconds per size, the ratio to the previous size for each command, and
# whether doubling the size cost our what at most 2.2 times (sizes of 64 MB
# and up, where the start-up of the process no longer counts).
#
#   bench/what-scale.sh [BUILD-DIR] [LARGEST-MB]     (default: build 1024)
set -e
build=${1:-build}
largest=${2:-1024}
what=$(cd "$build/stage/bin" && pwd)/what
cssc=$(command -v sccs) || { echo "what-scale: CSSC (sccs) is not installed" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/what-scale.XXXXXX")
trap 'rm -rf "$work"' EXIT

perl -MTime::HiRes=time -e '
  my ($what, $work, $largest) = @ARGV;
  # One block of 64 KB: pseudo-random bytes, a marker and its text.
  my $seed = 12345;
  my $block = join "", map { $seed = ($seed * 1103515245 + 12345) % 2**31; chr(($seed >> 16) & 255) } 1 .. 65536 - 32;
  $block =~ tr/@//d;
  $block .= "\0@(#)block ident 1.0\n" . ("x" x (65536 - length($block) - 21));
  my %cmd = (ours => "\"$what\"", cssc => "sccs what", grep => "grep -a -c \"@(#)\"");
  my @names = qw(ours cssc grep);
  sub median { my @s = sort { $a <=> $b } @_; $s[@s / 2] }
  printf "%8s %10s %10s %10s %8s %8s %8s\n", "MB", "what s", "cssc s", "grep s", "what x", "cssc x", "grep x";
  my (%prev, $ok);
  $ok = 1;
  for (my $mb = 1; $mb <= $largest; $mb *= 2) {
    my $file = "$work/f$mb";
    open my $fh, ">:raw", $file or die "$file: $!";
    print $fh $block x 16 for 1 .. $mb;
    close $fh or die "$file: $!";
    my %t;
    for (1 .. 3) {
      for my $n (@names) {
        my $start = time;
        system("$cmd{$n} \"$file\" > \"$work/out\"") == 0 or die "$n failed on $file\n";
        push @{$t{$n}}, time - $start;
      }
    }
    my %m = map { $_ => median(@{$t{$_}}) } @names;
    my @ratio = map { $prev{$_} ? sprintf("%.2f", $m{$_} / $prev{$_}) : "-" } @names;
    printf "%8d %10.3f %10.3f %10.3f %8s %8s %8s\n", $mb, @m{@names}, @ratio;
    $ok = 0 if $mb >= 64 && $prev{ours} && $m{ours} / $prev{ours} > 2.2;
    %prev = %m;
    unlink $file;
  }
  print $ok ? "doubling the size cost our what at most 2.2 times\n" : "doubling the size cost our what MORE than 2.2 times\n";
  exit($ok ? 0 : 1);
' "$what" "$work" "$largest"
