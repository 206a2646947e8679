#!/usr/bin/perl
# Checks the expression analyser (development program cxxexpr) against the
# host compilers and libclang, over the tables in expr/ and the header
# expr/probe.h.
#
#   cxxexpr-oracle.pl fold DEVBIN        folded integer constants and their types
#                                        equal what a gcc-built C program computes
#   cxxexpr-oracle.pl roundtrip DEVBIN   print -> parse -> print is a fixed point and
#                                        every printed text compiles under g++
#   cxxexpr-oracle.pl types DEVBIN       expression types equal libclang's (C); the
#                                        expressions libclang rejects get the warning
#   cxxexpr-oracle.pl arrays DEVBIN      array selector expressions give every element
#                                        of the same data written as a C initialiser
use strict;
use warnings;
use File::Temp qw(tempdir);
use File::Basename qw(dirname);

my ($mode, $devbin) = @ARGV;
die "usage: cxxexpr-oracle.pl fold|roundtrip|types|arrays DEVBIN\n"
  unless $mode && $devbin && $mode =~ /^(fold|roundtrip|types|arrays)$/;
my $here = dirname(__FILE__) . "/expr";
my $header = "$here/probe.h";
my $dir = tempdir(CLEANUP => 1);
my $failed = 0;

sub table {
  my ($name) = @_;
  open my $f, '<', "$here/$name" or die "$here/$name: $!\n";
  return grep { /\S/ && !/^#/ } map { chomp; $_ } <$f>;
}

sub write_file {
  my ($path, $text) = @_;
  open my $f, '>', $path or die "$path: $!\n";
  print $f $text;
  close $f;
}

sub fail {
  print "FAIL: @_\n";
  $failed = 1;
}

# Runs cxxexpr on the expressions (one per line on its input) and returns
# one record per expression: {expr, kind, text, type, value, msgs}.
sub analyse {
  my ($options, @exprs) = @_;
  write_file("$dir/in.txt", join("\n", @exprs) . "\n");
  my @out = `'$devbin/cxxexpr' -host $options '$header' - < '$dir/in.txt' 2>&1`;
  my @records;
  for (@out) {
    chomp;
    my ($what, $text) = split /\t/, $_, 2;
    next unless defined $text;
    if ($what eq 'expr') {
      push @records, {expr => $text, msgs => []};
    } elsif (@records && $what eq 'msg') {
      push @{$records[-1]{msgs}}, $text;
    } elsif (@records) {
      $records[-1]{$what} = $text;
    }
  }
  die "cxxexpr gave " . scalar(@records) . " results for " . scalar(@exprs) . " expressions\n"
    unless @records == @exprs;
  return @records;
}

sub compile_and_run {
  my ($source, $compiler) = @_;
  write_file("$dir/t.c", $source);
  my $err = `$compiler -fwrapv -w -I'$here' -o '$dir/t' '$dir/t.c' 2>&1`;
  die "compiling the oracle program failed:\n$err" if $?;
  return `'$dir/t'`;
}

# The type and value of a printed integer constant: "5", "4294967295U",
# "(-2147483647-1)", "10000000000L"...
sub constant_of {
  my ($text) = @_;
  if ($text =~ /^'(.*)'$/) {
    # A character constant is an int of the host's plain char.
    my $body = $1;
    my %named = (n => 10, t => 9, b => 8, r => 13, f => 12, v => 11);
    my $v = $body =~ /^\\([0-7]{1,3})$/ ? oct($1)
          : $body =~ /^\\(.)$/ ? ($named{$1} // ord($1))
          : ord($body);
    $v -= 256 if $v >= 128;
    return ('int', $v);
  }
  my ($digits, $u, $l, $minus_one) = $text =~ /^\(?(-?\d+)(U?)(L{0,2})(-1\))?$/ or return;
  my $type = ($u ? 'unsigned ' : '') . ($l eq 'LL' ? 'long long' : $l eq 'L' ? 'long' : 'int');
  $type = 'unsigned int' if $type eq 'unsigned int';
  require Math::BigInt;
  my $v = Math::BigInt->new($digits);
  $v->bsub(1) if $minus_one;
  return ($type, "$v");
}

if ($mode eq 'fold') {
  my @exprs = table('fold.txt');
  my @records = analyse('', @exprs);
  my $c = "#include <stdio.h>\n#include \"probe.h\"\n"
    . "#define TYPE(e) _Generic(+(e), int: \"int\", unsigned: \"unsigned int\", long: \"long\", "
    . "unsigned long: \"unsigned long\", long long: \"long long\", "
    . "unsigned long long: \"unsigned long long\", default: \"other\")\n"
    . "#define UNSIGNED(e) _Generic(+(e), unsigned: 1, unsigned long: 1, unsigned long long: 1, default: 0)\n"
    . "#define SHOW(e) (UNSIGNED(e) ? printf(\"%s %llu\\n\", TYPE(e), (unsigned long long)(e)) "
    . ": printf(\"%s %lld\\n\", TYPE(e), (long long)(e)))\n"
    . "int main(void) {\n";
  $c .= "  SHOW($_);\n" for @exprs;
  $c .= "  return 0;\n}\n";
  my @gcc = map { chomp; $_ } compile_and_run($c, 'gcc -std=gnu11');
  for my $i (0 .. $#exprs) {
    my $r = $records[$i];
    my ($type, $value) = constant_of($r->{value} // '');
    my $ours = defined $type ? "$type $value" : "not a constant: " . ($r->{value} // '(none)');
    fail("$exprs[$i]: analyser $ours, gcc $gcc[$i]") if $ours ne ($gcc[$i] // '');
    fail("$exprs[$i]: messages @{$r->{msgs}}") if @{$r->{msgs}};
  }
} elsif ($mode eq 'roundtrip') {
  my @exprs = table('roundtrip.txt');
  my @first = analyse('', @exprs);
  my @second = analyse('', map { $_->{text} } @first);
  my $cpp = "#include \"probe.h\"\nint a, b;\nvoid probe() {\n";
  for my $i (0 .. $#exprs) {
    my ($t1, $t2) = ($first[$i]{text}, $second[$i]{text});
    fail("$exprs[$i]: printed '$t1', then '$t2'") if $t1 ne $t2;
    fail("$exprs[$i]: printed nothing") if $t1 eq '';
    $cpp .= "  (void)($t1);\n";
  }
  $cpp .= "}\n";
  write_file("$dir/t.cc", $cpp);
  my $err = `g++ -fsyntax-only -Wall -Wno-unused-value -Wno-overflow -I'$here' '$dir/t.cc' 2>&1`;
  fail("the printed texts do not compile:\n$err") if $?;
} elsif ($mode eq 'types') {
  my @lines = table('types.txt');
  my (@exprs, @expected);
  for (@lines) {
    my ($e, $code) = split /\s*=>\s*/;
    push @exprs, $e;
    push @expected, $code;
  }
  my @records = analyse('', @exprs);
  my $c = "#include \"probe.h\"\n";
  $c .= "typedef __typeof__($exprs[$_]) probe_$_;\n" for 0 .. $#exprs;
  write_file("$dir/t.c", $c);
  my %clang;
  my %errors;
  for (`'$devbin/cxxexpr_clang' '$dir/t.c' -x c -std=gnu11 -I'$here' 2>&1`) {
    chomp;
    if (/^error (\d+)$/) {
      $errors{$1 - 2} = 1;
    } elsif (/^(\d+) (.*)$/) {
      $clang{$1} = $2;
    }
  }
  for my $i (0 .. $#exprs) {
    my $r = $records[$i];
    my $codes = join ' ', map { (split / /)[0] } @{$r->{msgs}};
    if (defined $expected[$i]) {
      fail("$exprs[$i]: libclang accepts it") unless $errors{$i};
      fail("$exprs[$i]: analyser gives '$codes', expected $expected[$i]") if $codes ne $expected[$i];
      fail("$exprs[$i]: analyser types it as $r->{type}") if $r->{type} ne '(none)';
      next;
    }
    fail("$exprs[$i]: libclang reports an error") if $errors{$i};
    (my $theirs = $clang{$i} // '(none)') =~ s/\s+//g;
    (my $ours = $r->{type}) =~ s/\s+//g;
    fail("$exprs[$i]: analyser $r->{type}, libclang " . ($clang{$i} // '(none)'))
      if $ours ne $theirs;
    fail("$exprs[$i]: messages $codes") if $codes ne '';
  }
} else {
  my @lines = table('arrays.txt');
  my $c = "#include <stdio.h>\n#include \"probe.h\"\nint main(void) {\n  int bad = 0;\n";
  my $n = 0;
  for (@lines) {
    my ($bounds, $list, $init) = map { s/^\s+|\s+$//gr } split /\|/;
    my ($r) = analyse("-array '$bounds'", $list);
    fail("$list: messages @{$r->{msgs}}") if @{$r->{msgs}};
    my @dims = map { [split /\.\./] } split /,/, $bounds;
    my $decl = join '', map { '[' . ($_->[1] - $_->[0] + 1) . ']' } @dims;
    $c .= "  {\n    static const int ref$decl = $init;\n";
    my $index = '';
    for my $d (0 .. $#dims) {
      my $v = 'I' . ($d + 1);
      $c .= "    for (int $v = $dims[$d][0]; $v <= $dims[$d][1]; ++$v)\n";
      $index .= "[$v - $dims[$d][0]]";
    }
    my $where = join ', ', map { 'I' . ($_ + 1) } 0 .. $#dims;
    my $fmt = join ',', map { '%d' } @dims;
    $c .= "      if (($r->{selector}) != ref$index) {\n"
      . "        printf(\"case $n at $fmt: %d, expected %d\\n\", $where, ($r->{selector}), ref$index);\n"
      . "        bad = 1;\n      }\n  }\n";
    ++$n;
  }
  $c .= "  return bad;\n}\n";
  my @out = compile_and_run($c, 'gcc -std=gnu11');
  fail("selector values differ (cases by their order in arrays.txt):\n@out") if $? || @out;
}
exit $failed;
