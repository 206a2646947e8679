#!/usr/bin/perl
# ThorvaleCov and modelcolor on generated model-code descriptions of growing
# size: a model of more and more capsules (one description each), and one
# capsule of more and more elements. Prints, for each size, the median
# processor time of each program over RUNS runs and its ratio to the size
# before (the goal: at most 2.2 per doubling).
#
#   bench/model-coverage-scale.pl BUILD-DIR [RUNS]
use strict;
use warnings;
use File::Temp qw(tempdir);
use File::Path qw(make_path remove_tree);

my ($build, $runs) = @ARGV;
die "usage: model-coverage-scale.pl BUILD-DIR [RUNS]\n" unless defined $build;
$runs //= 3;
$ENV{KOLVANEDIR} = "$build/stage";
my $tvc = "$build/stage/bin/ThorvaleCov";
my $mc = "$build/stage/bin/modelcolor";
-x $tvc && -x $mc or die "ThorvaleCov and modelcolor are not built in $build\n";
my $work = tempdir(CLEANUP => 1);

sub trace_number { my $h = sprintf('%x', $_[0]); return scalar reverse $h; }

# One element group: entry and exit action, state, operation, transition,
# transition jumping to the operation, choice point, transition chain.
sub group {
  my ($g, $id) = @_;
  my $f = sub { my ($name, $tp) = @_;
    "INLINE_METHODS void \@NODE TYPE=FUNCTION NAME=\"A::$name\"\@\@BRANCH MARK=TP ID=$tp SUM=0\@$name\@/BRANCH\@( void )\n" };
  my $t = '';
  $t .= "// {{{ZME enter ':TOP:S$g'\n" . $f->("enter$g", $$id) . "\@BRANCH MARK=TB ID=" . $$id++ . " SUM=20\@{\n\t// {{{USR\n\tx = $g;\n\t// }}}USR\n}\@/BRANCH\@\@/NODE\@\n// }}}ZME\n\n";
  $t .= "// {{{ZME exit ':TOP:S$g'\n" . $f->("exit$g", $$id) . "\@BRANCH MARK=TB ID=" . $$id++ . " SUM=20\@{\n\ty = $g;\n}\@/BRANCH\@\@/NODE\@\n// }}}ZME\n\n";
  $t .= "// {{{ZME operation 'op$g()'\n" . $f->("op$g", $$id) . "\@BRANCH MARK=TB ID=" . $$id . " SUM=20\@{\n\t\@DECISION SUM=20+21 ID=" . ($$id + 1) . "|" . ($$id + 2) . "\@if( x )\n\t\@BRANCH MARK=TB ID=" . ($$id + 1) . " SUM=20\@{\n\t\tx = 0;\n\t}\@/BRANCH\@\@BRANCH MARK=TB ID=" . ($$id + 2) . " SUM=21\@\@/BRANCH\@\@/DECISION\@\n}\@/BRANCH\@\@/NODE\@\n// }}}ZME\n\n";
  my $op = $$id; $$id += 3;
  $t .= "// {{{ZME transition ':TOP:S$g:J1:t$g'\n" . $f->("tr$g", $$id) . "\@BRANCH MARK=TB ID=" . $$id++ . " SUM=20\@{\n\tx = x + 1;\n}\@/BRANCH\@\@/NODE\@\n// }}}ZME\n\n";
  $t .= "// {{{ZME transition ':TOP:S$g:J2:j$g'\n" . $f->("jt$g", $$id) . "\@BRANCH MARK=TB ID=" . $$id++ . " SUM=20\@{\@COMMENT\@/*DVL_JUMP_NAME*=\"Cap,Top$g()\";op$g();*/\@/COMMENT\@\n\top$g();\n}\@/BRANCH\@\@/NODE\@\n// }}}ZME\n\n";
  $t .= "// {{{ZME choicePoint ':TOP:J3:c$g'\n" . $f->("cp$g", $$id) . "\@BRANCH MARK=TB ID=" . $$id++ . " SUM=20\@{\n\treturn x > $g;\n}\@/BRANCH\@\@/NODE\@\n// }}}ZME\n\n";
  $t .= "// {{{ZME state ':TOP:R$g'\n" . $f->("st$g", $$id) . "\@BRANCH MARK=TB ID=" . $$id++ . " SUM=20\@{\n\tz = 1;\n}\@/BRANCH\@\@/NODE\@\n// }}}ZME\n\n";
  $t .= "INLINE_CHAINS void \@NODE TYPE=FUNCTION NAME=\"A::chain$g\"\@chain$g( void )\n\@BRANCH MARK=TB ID=" . $$id++ . " SUM=20\@{\n\t\@COMMENT\@// transition ':TOP:S$g:J4:k$g'\@/COMMENT\@\n\trtgChainBegin( 2, \"k$g\" );\n\trtgTransitionEnd();\n}\@/BRANCH\@\@/NODE\@\n\n";
  return $t;
}

# A description of one capsule with `groups` groups; its key and the trace lines of every other branch.
sub description {
  my ($path, $n, $groups, $trace) = @_;
  my ($key, $check) = (10000 + $n, 20000 + $n);
  my $id = 0;
  my $body = '';
  $body .= group($_, \$id) for 1 .. $groups;
  open my $h, '>', $path or die "$path: $!";
  print $h "VE 3.0e CCOV\nFC \"Cap$n.cpp\" \"./\"\nFD $n\nTC PR BS\n\@RIK\n  TOKEN=\"CCOV\"\n  SRC=\"Cap$n.cpp\"\n  DIR=\"./\"\n"
         . "  DATE=$n\n  CHECKSUM=$check&$key\n  SUMS\n   (\"&Functions\"=0,\n    \"-&Exits\"=1,\n    \"Functions and exits\"=0+1),\n"
         . "   (\"Statement &blocks\"=20,\n    \"-&Implicit blocks\"=21,\n    \"Decisions\"=20+21)\n"
         . "NODE TYPE=FILE NAME=\"Cap$n.cpp\"\@\@ALT\@// {{{ZME classifier 'Logical View::Cap'\@-ALT\@ code\@/ALT\@\n"
         . $body . "\@/NODE /RIK\@\n";
  close $h;
  $$trace .= "FT " . trace_number($key) . "\nDC " . trace_number($check ^ 0x43434F56) . "\n";
  $$trace .= "TB " . trace_number($_) . "\n" for grep { $_ % 2 == 0 || $_ % 5 == 0 } 0 .. $id - 1;
}

sub cpu { my (undef, undef, $u, $s) = times; return $u + $s; }
# The median processor time of a command; `%` in it becomes the run's number.
sub median_time {
  my ($command) = @_;
  my @t;
  for my $run (1 .. $runs) {
    (my $c = $command) =~ s/%/$run/g;
    my $before = cpu();
    system("$c >/dev/null 2>&1") == 0 or die "failed: $c\n";
    push @t, cpu() - $before;
  }
  @t = sort { $a <=> $b } @t;
  return $t[$#t / 2];
}

sub series {
  my ($title, $make, @sizes) = @_;
  print "$title\n";
  my ($ptv, $pmc);
  for my $size (@sizes) {
    my $dir = "$work/s$size";
    remove_tree($dir);
    make_path("$dir/code", map { "$dir/out$_" } 1 .. $runs);
    my $trace = "NT \"bench\"\n";
    $make->("$dir/code", $size, \$trace);
    open my $h, '>', "$dir/run.tio" or die; print $h $trace; close $h;
    # Each run writes into an empty output directory of its own, so every description is rewritten.
    my $tv = median_time("$tvc $dir/code $dir/out% 6.5.341.0");
    my $m = median_time("cd $dir && $mc out1 run.tio colours.txt");
    printf "  %6d: ThorvaleCov %7.3fs%s   modelcolor %7.3fs%s\n", $size, $tv,
           $ptv ? sprintf(' (x%.2f)', $tv / $ptv) : '         ', $m, $pmc ? sprintf(' (x%.2f)', $m / $pmc) : '';
    ($ptv, $pmc) = ($tv, $m);
    remove_tree($dir);
  }
}

series('capsules (one description each, 8 element groups a capsule)',
       sub { my ($dir, $n, $trace) = @_; description("$dir/Cap$_.fdc", $_, 8, $trace) for 1 .. $n; },
       500, 1000, 2000, 4000, 8000);
series('element groups in one capsule',
       sub { my ($dir, $n, $trace) = @_; description("$dir/Cap1.fdc", 1, $n, $trace); },
       500, 1000, 2000, 4000, 8000);
