# Shared by the revscan benchmarks (sourced): timing in alternating pairs,
# peak memory of one run, and the generators of C units.

# Times the two commands (separated by "--") in alternating pairs; prints
# the median time of the first, of the second and the median of the ratios.
pairs() {
  perl -e '
    my $n = shift;
    my $cut = 0;
    $cut++ while $ARGV[$cut] ne "--";
    my @a = @ARGV[0 .. $cut - 1];
    my @b = @ARGV[$cut + 1 .. $#ARGV];
    open my $out, ">&", \*STDOUT or die;
    open STDOUT, ">", "/dev/null" or die;
    open STDERR, ">", "/dev/null" or die;
    sub run {
      my (undef, undef, $u0, $s0) = times;
      system(@_);
      my (undef, undef, $u1, $s1) = times;
      return ($u1 - $u0) + ($s1 - $s0);
    }
    my (@ta, @tb, @r);
    run(@a); run(@b);    # warm the file cache
    for (1 .. $n) {
      my $x = run(@a);
      my $y = run(@b);
      push @ta, $x; push @tb, $y; push @r, $x / ($y || 1e-9);
    }
    sub median { my @s = sort { $a <=> $b } @_; return $s[$#s / 2]; }
    open STDOUT, ">&", $out or die;
    printf "%.3f %.3f %.2f\n", median(@ta), median(@tb), median(@r);' "$@"
}

generate() {
  perl -e '
    my $lines = shift;
    my $groups = int($lines / 25);
    print "#include <stddef.h>\n";
    for my $i (0 .. $groups - 1) {
      my $p = $i ? $i - 1 : 0;
      print <<"C";
typedef struct rec_$i { int a; long b; const char *name; struct rec_$i *next; } rec_$i;
enum colour_$i { red_$i, green_$i = 4, blue_$i };
static int counter_$i;
static int f_$i(int x, const rec_$i *r)
{
  int i;
  int sum = 0;
  for (i = 0; i < x; i++) {
    sum += r->a * i;
    if (sum > 100) {
      sum -= (int)r->b;
    }
  }
  counter_$i = counter_$i + sum;
  return sum;
}
int g_$i(int y)
{
  rec_$i r;
  enum colour_$i c = green_$i;
  r.a = y; r.b = y * 2; r.name = "g"; r.next = NULL;
  return f_$i(y, &r) + (int)c + counter_$p;
}
C
    }' "$1"
}

# Peak resident memory of one run of the command, in megabytes.
peak_mb() {
  perl -e '
    require "syscall.ph";
    my $pid = fork // die;
    if (!$pid) { open STDOUT, ">", "/dev/null"; open STDERR, ">", "/dev/null"; exec @ARGV or exit 127; }
    waitpid $pid, 0;
    my $buf = "\0" x 144;
    syscall(SYS_getrusage(), -1, $buf) == 0 or die "getrusage: $!";
    my @f = unpack "q18", $buf;
    printf "%.0f\n", $f[4] / 1024;' "$@"
}

# A unit of about $1 lines that meets the rules paired with clang-tidy and
# cppcheck: bodies without braces, signed bitwise operands and shifts,
# macros without parentheses, narrowing, hidden names, uninitialised reads,
# unreachable statements.
generate_rules() {
  perl -e '
    my $lines = shift;
    my $groups = int($lines / 30);
    print "#include <stddef.h>\n";
    for my $i (0 .. $groups - 1) {
      print <<"C";
#define SCALE_$i(x) x * $i
#define SUM_$i(a, b) a + b
static int shared_$i;
static short narrow_$i(long value, int flags)
{
  short result = value;
  int count;
  int total = 0;
  if (flags & 4) total = SCALE_$i(flags);
  else total = SUM_$i(flags, 1);
  while (total > 1000) total -= flags << 2;
  {
    int shared_$i = total;
    total += shared_$i;
  }
  if (total > 10) {
    return result;
    total++;
  }
  total += count;
  for (count = 0; count < 3; count++) total += count;
  unsigned wide = 1U;
  wide = wide << 32U;
  return (short)(result + total + (int)wide);
}
int use_$i(int v)
{
  shared_$i = narrow_$i((long)v * 3L, v | 1);
  return shared_$i;
}
C
    }' "$1"
}
