#!/usr/bin/perl
# A generated project of 50 C sources built twice with make -j8: with gcc,
# and with CC set to the port's dravocc_gnu. The instrumented program must
# print what the plain one prints, every object must define and use the same
# symbols (the probes' own _dvc/_dvl names aside), a coverage trace and a
# description per source must be written, and no temporary file may remain.
# Usage: gnu_project.pl WORK-DIR.
use strict;
use warnings;
use File::Path qw(make_path remove_tree);
use Cwd qw(abs_path);

my $work = shift or die "usage: gnu_project.pl WORK-DIR\n";
remove_tree($work);
make_path($work);
$work = abs_path($work);
my $stage = $ENV{DV_STAGE} or die "DV_STAGE is not set\n";
delete $ENV{DVLTGT};
my $count = 50;

sub spew { my ($f, $t) = @_; open my $h, '>', $f or die "$f: $!"; print $h $t; close $h; }

# Each unit has a static helper, a loop, a branch, a switch and a global, so
# that every kind of probe lands somewhere; main calls them all.
sub generate {
  my ($dir) = @_;
  make_path($dir);
  my $header = "#ifndef UNITS_H\n#define UNITS_H\n";
  for my $i (1 .. $count) {
    $header .= "long unit$i(long x);\nextern int calls$i;\n";
    spew("$dir/unit$i.c", <<"C");
#include "units.h"
int calls$i;
static long step$i(long v) { return v % 7 == $i % 7 ? v * 3 : v + $i; }
long unit$i(long x) {
  long sum = 0;
  calls$i++;
  for (long k = 0; k < x % 5 + $i % 3; k++) {
    switch ((k + $i) % 3) {
    case 0: sum += step$i(k); break;
    case 1: sum -= k; break;
    default: if (x > $i) sum ^= x; else sum += 2;
    }
  }
  return sum + (x > 10 ? unit${\ ($i % $count + 1)}(x / 2) : 0);
}
C
  }
  spew("$dir/units.h", "$header#endif\n");
  my $calls = join('', map { "  total += unit$_(argc * $_ + 3);\n" } 1 .. $count);
  spew("$dir/main.c", "#include <stdio.h>\n#include \"units.h\"\n"
    . "int main(int argc, char **argv) {\n  long total = 0;\n  (void)argv;\n$calls"
    . "  printf(\"total %ld calls1 %d\\n\", total, calls1);\n  return (int)(total & 1);\n}\n");
  my $objects = join(' ', 'main.o', map { "unit$_.o" } 1 .. $count);
  spew("$dir/Makefile", "CFLAGS = -O1\nOBJECTS = $objects\n"
    . "prog: \$(OBJECTS)\n\t\$(CC) -o prog \$(OBJECTS)\n"
    . "%.o: %.c units.h\n\t\$(CC) \$(CFLAGS) -c -o \$@ \$<\n");
}

sub run_in {
  my ($dir, @command) = @_;
  my $pid = fork // die;
  if (!$pid) { chdir $dir or die; open STDOUT, '>', "$dir/.make.out"; open STDERR, '>&', \*STDOUT; exec @command; exit 127 }
  waitpid($pid, 0);
  return $? >> 8;
}

# Global symbols of an object: "T name", "U name" ...; the probes' names aside.
sub symbols {
  my ($object) = @_;
  my @lines = grep { !/\b_dv[cl]_/ } map { /^\s*[0-9a-f]*\s+([A-Z])\s+(\S+)$/ ? "$1 $2" : () } `nm $object`;
  return join("\n", sort @lines);
}

my @fail;
generate("$work/plain");
generate("$work/instr");
run_in("$work/plain", 'make', '-j8', 'CC=gcc') == 0 or die "plain build failed\n";
my $driver = "$stage/targets/linux-gcc/cmd/dravocc_gnu -BLOCK --";
if (run_in("$work/instr", 'make', '-j8', "CC=$driver gcc") != 0) {
  push @fail, "instrumented build failed:\n" . `tail -20 $work/instr/.make.out`;
} else {
  my $plain = `cd $work/plain && ./prog 1 2; echo "status \$?"`;
  my $instr = `cd $work/instr && ./prog 1 2; echo "status \$?"`;
  push @fail, "outputs differ:\n$plain--- instrumented:\n$instr" if $plain ne $instr;
  for my $object ('main.o', map { "unit$_.o" } 1 .. $count) {
    my ($p, $i) = (symbols("$work/plain/$object"), symbols("$work/instr/$object"));
    push @fail, "symbols of $object differ:\n$p\n--- instrumented:\n$i" if $p ne $i;
  }
  push @fail, "no coverage trace" unless -s "$work/instr/dravocov.tio";
  my @fdc = glob("$work/instr/*.fdc");
  push @fail, scalar(@fdc) . " descriptions for " . ($count + 1) . " sources" unless @fdc == $count + 1;
  opendir my $dh, "$work/instr" or die;
  my @left = grep { /^_dvc|^\.TP-|\._op$|\.i$|^env_dravocc\.pl$/ } readdir $dh;
  push @fail, "temporary files left: @left" if @left;
}
if (@fail) { print "FAILED\n", map { "  $_\n" } @fail; exit 1; }
print "ok: $count sources\n";
exit 0;
