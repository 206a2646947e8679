#!/usr/bin/perl
# check-rio.pl TDC RIO: reads the variable records of an Ada test
# description (V<n> ... 0_NAME <name> ...), its stub description, and the
# results of a run (V, A, R, W, M and L records) and prints, for every
# result of a described variable, "<name> [<loop values>] PASS|FAIL
# <obtained>" (and, indented, "<name>|<path> FAIL <obtained>" for each failed
# component or element of a composite value), for every stub checked "stub <name> calls PASS|FAIL <count>"
# and each recorded mismatch "stub <name> call <n> <parameter> PASS|FAIL
# <obtained>", a call no description covers "stub <name> call <n> not
# described", then the count of each verdict.
# Values drawn at random read "(random)". A result for a variable the
# description lacks, and a described variable
# with no result, are printed as errors and make the status 1.
use strict;
use warnings;

my ($tdc, $rio) = @ARGV;
die "usage: check-rio.pl TDC RIO\n" unless defined $rio;

# Records with their "&" continuations joined.
sub records {
  my ($file) = @_;
  open(my $in, '<', $file) or die "check-rio.pl: cannot read $file: $!\n";
  my @out;
  while (my $line = <$in>) {
    chomp $line;
    next if $line =~ /^\*/;
    if ($line =~ /^&(.*)$/ && @out) { $out[-1] .= $1; next; }
    push @out, $line;
  }
  close $in;
  return @out;
}

# Variables by number; those whose values are drawn at random show no value.
# The stub description (the file of the E98 record) names each stub by
# number and its checked parameters by position.
my (%name, %random, %stub, %stub_param, $mdt);
for my $r (records($tdc)) {
  $mdt = $1 if $r =~ /^E98 (\S+)/;
  next unless $r =~ /^V(\d+) .* 0_NAME (\S+) 0_INIT (\S+)/;
  $name{$1} = $2;
  $random{$1} = 1 if $3 eq '0_RANDOM' || $3 eq '0_BOUNDS';
}
if (defined $mdt && -e $mdt) {
  my $current;
  for my $r (records($mdt)) {
    if ($r =~ /^M(\d+) (?:PROCEDURE|FUNCTION) ([^(\s]+)/) { $current = $1; $stub{$1} = $2; next; }
    $stub_param{$current}{$1} = $2 if defined $current && $r =~ /^V(\d+) \S+ 0_NAME (.+)$/;
  }
}

my (%seen, %loop);
my ($pass, $fail, $status) = (0, 0, 0);
my $bad;
# Inside a stub's report: its number and the call whose inputs follow.
my ($in_stub, $stub_call);
for my $r (records($rio)) {
  if ($r =~ /^M(\d+)(?: (\d+))?$/) {
    ($in_stub, $stub_call) = $1 ? ($1, $2) : (undef, undef);
    next;
  }
  if ($r =~ /^L(\d+) X (\d+)$/) {
    print "stub ", $stub{$1} // "M$1", " call $2 not described\n";
    next;
  }
  if (defined $in_stub && $r =~ /^V(\d+) (.*) RA=([TF])/) {
    my ($p, $value, $verdict) = ($1, $2, $3 eq 'T' ? 'PASS' : 'FAIL');
    my $what = $stub{$in_stub} // "M$in_stub";
    if ($p == 0) {
      print "stub $what calls $verdict $value\n";
    } else {
      print "stub $what call $stub_call ", $stub_param{$in_stub}{$p} // "V$p", " $verdict $value\n";
    }
    $verdict eq 'PASS' ? $pass++ : $fail++;
    next;
  }
  ($in_stub, $stub_call) = (undef, undef);
  # A failed part of a composite value (the variable, then the path of its
  # component or element); the A record that follows is the verdict.
  if ($r =~ /^V(\d+)((?:\|\d+)+) (.*) RA=F/) {
    print "  ", $name{$1} // "V$1", "$2 FAIL $3\n";
    next;
  }
  my $previous_bad = $bad;
  $bad = $r =~ /^A(\d+) BAD/ ? $1 : undef;
  if ($r =~ /^R(\d+) (\d+) (\d+)$/) { $loop{$1} = "J$2=$3"; next; }
  my ($n, $verdict, $value);
  if ($r =~ /^V(\d+) \?$/) {
    ($n, $verdict, $value) = ($1, 'FAIL', '?');
    # The "?" right after a BAD record is the same check.
    next if defined $previous_bad && $previous_bad == $n;
  } elsif ($r =~ /^V(\d+) (.*) RA=([TF])/) {
    ($n, $value, $verdict) = ($1, $2, $3 eq 'T' ? 'PASS' : 'FAIL');
  } elsif ($r =~ /^A(\d+) (OK|BAD) RA=([TF])$/) {
    ($n, $value, $verdict) = ($1, $2, $2 eq 'OK' ? 'PASS' : 'FAIL');
  } elsif ($r =~ /^W(\d+)/) {
    print "exception W$1\n";
    next;
  } else {
    next;
  }
  unless (exists $name{$n}) {
    print "error: result for undescribed variable $n\n";
    $status = 1;
    next;
  }
  $seen{$n} = 1;
  my $where = exists $loop{$n} ? " [$loop{$n}]" : '';
  $value = '(random)' if $random{$n};
  print "$name{$n}$where $verdict $value\n";
  $verdict eq 'PASS' ? $pass++ : $fail++;
}
for my $n (sort { $a <=> $b } keys %name) {
  next if $seen{$n};
  print "error: no result for $name{$n}\n";
  $status = 1;
}
print "checks: $pass passed, $fail failed\n";
exit $status;
