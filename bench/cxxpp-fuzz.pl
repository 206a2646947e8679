#!/usr/bin/perl
# Feeds cxxpp_dump random texts made of preprocessor fragments and reports
# every run that crashes, hangs or trips a sanitizer (best with a build
# configured with -DDV_SANITIZE=ON). Not a test: it runs as long as asked.
#
#   bench/cxxpp-fuzz.pl BUILD-DIR [RUNS [FIRST-SEED]]
# Failing inputs are kept as cxxpp-fuzz-<seed>.c in the working folder.
use strict;
use warnings;
use File::Temp qw(tempdir);

my ($build, $runs, $first) = @ARGV;
die "usage: cxxpp-fuzz.pl BUILD-DIR [RUNS [FIRST-SEED]]\n" unless defined $build;
$runs //= 1000;
$first //= 1;
my $dump = "$build/devbin/cxxpp_dump";
die "$dump is not built\n" unless -x $dump;

my @fragments = (
  '#define ', '#undef ', '#if ', '#ifdef ', '#ifndef ', '#elif ', '#else', '#endif', '#include ',
  '#line ', '#pragma dravo ', '#pragma ', 'f', 'g', 'X', 'Y', '(', ')', ',', '[', ']', '#', '##',
  '#@', '"', "'", '/*', '*/', '//', "\\\n", "\n", ' ', '...', '__VA_ARGS__', 'defined', '1', '0x1',
  '"s"', "'c'", '<%', '%:', '??/', '??=', '+', '-', '*', '/', '<<', '?', ':', '&&', '||', 'sizeof',
  '(x)', '(a,b)', 'stop_analyse', 'start_analyse', 'pragma "p" = "#pragma p"', 'incl_std',
  '__LINE__', '__FILE__', "\0", 'f(', 'g(f(', "\n#define f(x) g(x x)\n", "\n#define g(y) f(y)\n");

my $work = tempdir(CLEANUP => 1);
my $bad = 0;
for my $seed ($first .. $first + $runs - 1) {
  srand($seed);
  my $text = join '', map { $fragments[int rand @fragments] } 1 .. 50 + int rand 400;
  open my $h, '>', "$work/in.c" or die;
  print $h $text;
  close $h;
  my $status = system("cd '$work' && timeout 20 '$dump' in.c >/dev/null 2>err.txt");
  my $code = $status >> 8;
  my $sanitizer = `grep -c -E 'runtime error|Sanitizer' '$work/err.txt'` + 0;
  next if ($code == 0 || $code == 3 || $code == 7) && !$sanitizer;
  $bad++;
  print "seed $seed: ", ($code == 124 ? 'timed out' : "exit status $code"),
    ($sanitizer ? ', sanitizer report' : ''), "\n";
  open my $keep, '>', "cxxpp-fuzz-$seed.c" or die;
  print $keep $text;
}
print "$runs runs, $bad failing\n";
exit($bad ? 1 : 0);
