# Shared by the dravocc1 benchmarks (sourced): the build's staged tree, the
# linux-gcc port, a work folder removed at exit, and best-of-N timing.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
export KOLVANEDIR="$BUILD/stage"
export DVLTGT="$ROOT/ports/linux-gcc"
CC1="$KOLVANEDIR/bin/dravocc1"
[ -x "$CC1" ] || { echo "no dravocc1 in $KOLVANEDIR/bin: build first" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# best-of-N processor time (user + system) of a command, in seconds: steadier
# than wall time on a shared machine; the command's output is dropped
best() {
  n=$1
  shift
  perl -e '
    my $n = shift;
    my $best;
    open my $out, ">&", \*STDOUT or die;
    open STDOUT, ">", "/dev/null" or die;
    open STDERR, ">", "/dev/null" or die;
    for (1 .. $n) {
      my (undef, undef, $u0, $s0) = times;
      system(@ARGV) == 0 or die "failed: @ARGV\n";
      my (undef, undef, $u1, $s1) = times;
      my $d = ($u1 - $u0) + ($s1 - $s0);
      $best = $d if !defined $best || $d < $best;
    }
    open STDOUT, ">&", $out or die;
    printf "%.3f", $best;' "$n" "$@"
}
