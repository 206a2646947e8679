#!/usr/bin/perl
# Scaling of dvspreproC: scripts and C interface headers of growing size
# compiled into C testers, each size timed against the next in alternating
# pairs (a doubling should cost at most 2.2 times), and the header analysis
# timed beside gcc -fsyntax-only; the measure is dvsprepro-scale.pl's.
# Usage: bench/dvspreproC-scale.pl BUILD-DIR [PAIRS]
use strict;
use warnings;
use File::Basename qw(dirname);

exec $^X, dirname(__FILE__) . '/dvsprepro-scale.pl', '--c', @ARGV or die "dvsprepro-scale.pl: $!\n";
