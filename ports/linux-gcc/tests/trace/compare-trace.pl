#!/usr/bin/perl
# Puts the dynamic trace a traced program wrote beside gcc's record of the
# same run (cyg_record.c, -finstrument-functions): for each thread, the calls
# and returns of the functions the static traces name, in order, must be the
# same. The trace is read by the trace core's development program tdfdump,
# which must report no error.
#
#   compare-trace.pl PROGRAM CYG-RECORD TDF TSF...
#
# Prints one line per thread ("thread 1 (main): 24 calls, 24 returns, as gcc
# recorded them"); exits 1 at the first difference, which it shows.
use strict;
use warnings;

my ($program, $record, $tdf, @tsf) = @ARGV;
die "usage: compare-trace.pl PROGRAM CYG-RECORD TDF TSF...\n" unless @tsf;

# The functions of the static traces.
my %traced;
for my $file (@tsf) {
  open my $fh, '<', $file or die "cannot read $file: $!\n";
  while (<$fh>) { $traced{$1} = 1 if /^MS \d+ "(.*)"$/ }
}

# gcc's record, by thread, through the program's symbols.
my %symbol;
for (`nm '$program'`) {
  my ($address, $type, $name) = split;
  $symbol{hex $address} = $name if defined $name && $type =~ /^[tT]$/;
}
my (%gcc, @order);
open my $rh, '<', $record or die "cannot read $record: $!\n";
while (<$rh>) {
  my ($kind, $tid, $address) = split;
  my $name = $symbol{hex $address};
  next unless defined $name && $traced{$name};
  push @order, $tid unless $gcc{$tid};
  push @{$gcc{$tid}}, ($kind eq 'E' ? 'call ' : 'return ') . $name;
}
close $rh;

# The dynamic trace, as the trace core reads it.
my @dump = `tdfdump @tsf '$tdf'`;
if ($? != 0) {
  print "tdfdump ended with status ", $? >> 8, " on $tdf\n";
  exit 1;
}
my (%ours, %label);
for (@dump) {
  my ($what, $name, $thread);
  if (/^message \S+ -> \S+ model=\d+:(\S+) .*thread=(.*)$/) {
    ($what, $name, $thread) = ('call', $1, $2);
  } elsif (/^return model=\d+:(\S+) .*thread=(.*)$/) {
    ($what, $name, $thread) = ('return', $1, $2);
  } else {
    next;
  }
  push @{$ours{$thread}}, "$what $name";
}

# Threads of the trace ("1:main", "2:thread 4242", or "-" without thread
# records) matched with gcc's thread ids.
my %tid_of;
for my $thread (keys %ours) {
  $tid_of{$thread} = $1 if $thread =~ /^\d+:thread (\d+)$/;
}
my %claimed = map { $_ => 1 } values %tid_of;
my @free = grep { !$claimed{$_} } @order;
for my $thread (keys %ours) {
  next if defined $tid_of{$thread};
  die "cannot tell which of gcc's threads ($thread) is\n" unless @free == 1;
  $tid_of{$thread} = $free[0];
}

my $failed = 0;
sub number_of { my ($thread) = @_; return $thread =~ /^(\d+)/ ? $1 : 0 }
for my $thread (sort { number_of($a) <=> number_of($b) } keys %ours) {
  my @a = @{$ours{$thread}};
  my @b = @{$gcc{$tid_of{$thread}} // []};
  my $calls = grep { /^call / } @a;
  my $returns = grep { /^return / } @a;
  my ($number, $name) = $thread =~ /^(\d+):(.*)$/ ? ($1, $2) : ('-', 'all');
  $name = 'thread' if $name =~ /^thread \d+$/;
  my $differ;
  for my $i (0 .. ($#a > $#b ? $#a : $#b)) {
    next if defined $a[$i] && defined $b[$i] && $a[$i] eq $b[$i];
    $differ = $i;
    last;
  }
  if (defined $differ) {
    printf "thread %s (%s): event %d differs: trace \"%s\", gcc \"%s\"\n", $number, $name, $differ + 1,
      $a[$differ] // '(none)', $b[$differ] // '(none)';
    $failed = 1;
  } else {
    print "thread $number ($name): $calls calls, $returns returns, as gcc recorded them\n";
  }
}
for my $tid (@order) {
  next if grep { $tid_of{$_} eq $tid } keys %ours;
  print "gcc recorded calls of a thread the trace does not have\n";
  $failed = 1;
}
exit $failed;
