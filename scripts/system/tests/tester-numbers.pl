#!/usr/bin/perl
# Checks that every record number a generated virtual tester passes to its
# runtime names the test-description record its call stands for:
#
#   tester-numbers.pl TESTER.cc DESCRIPTION.tdc
#
# An opening call passes the number of the step's opening record and its
# closing call the number of that record's closing one (a SEND opened with
# its SD record, ended with the SD record that closes it); the calls of one
# step appear in this order in the source. Prints the count of calls
# checked per operation; status 1 with a line per mismatch.
use strict;
use warnings;

my ($source, $description) = @ARGV;
die "usage: tester-numbers.pl TESTER.cc DESCRIPTION.tdc\n" unless defined $description;

# The description: code of each record, and the closing record of each opening one.
my %tested = (A=>1, B=>3, D=>1, K=>1, L=>1, P=>1, S=>3, T=>1, W=>2, Z=>1, SD=>1);
my (%code, %closing, @open);
open my $t, '<', $description or die "$description: $!\n";
<$t>;
while (my $line = <$t>) {
  my ($c, $n, $rest) = $line =~ /^([A-Z]{1,2})(\d+)(.*)$/ or next;
  $code{$n} = $c;
  next unless $tested{$c};
  my @v = $rest =~ /("(?:[^"]|"")*"|\?)/g;
  if (($v[$tested{$c} - 1] // '?') ne '?') { push @open, $n; }
  else { my $o = pop @open; $closing{$o} = $n if defined $o; }
}
close $t;

my (@errors, %count);
sub expect {
  my ($operation, $number, $want, $line) = @_;
  ++$count{$operation};
  my $got = $code{$number} // 'nothing';
  push @errors, "line $line: $operation passes $number, a $got record, not $want" unless $got eq $want;
}
sub expect_closing {
  my ($operation, $opening, $number, $line) = @_;
  ++$count{$operation};
  if (!defined $opening) { push @errors, "line $line: $operation $number closes no opened step"; return; }
  my $want = $closing{$opening} // -1;
  push @errors, "line $line: $operation passes $number, the closing record of $opening is $want"
    unless $number == $want;
}

# Opening calls waiting for their closing call, by operation.
my %pending;
my $var_open;
open my $s, '<', $source or die "$source: $!\n";
my $l = 0;
while (my $line = <$s>) {
  ++$l;
  my $r = qr/(?:dvl_dravo->|dvl_ctx->dvl_dravo\.)?dvl_runtime\.dvl_/;
  $line =~ s/^\s+//;
  if ($line =~ /${r}send\( (\d+),/) { expect('send', $1, 'SD', $l); push @{$pending{sd}}, $1; }
  elsif ($line =~ /${r}endsend\( \w+,(\d+)\)/) { expect_closing('endsend', pop @{$pending{sd}}, $1, $l); }
  elsif ($line =~ /${r}bcf \((\d+)\)/) { expect('bcf', $1, 'A', $l); push @{$pending{a}}, $1; }
  elsif ($line =~ /${r}cf \((\d+)\)/) {
    # Every exception handler closes the same call again.
    my $open = $pending{a}[-1];
    expect_closing('cf', $open, $1, $l);
  }
  elsif ($line =~ /^DVL_END_TRY/ && $pending{a}) { }
  elsif ($line =~ /${r}(?:startchronomarkloop) \(\s*(\d+), (\d+) ,/) {
    expect('startchronomarkloop', $2, 'S', $l);
    expect_closing('startchronomarkloop', $2, $1, $l);
  }
  elsif ($line =~ /${r}b(init|term|excep)\((\d+),(\d+),/) {
    expect("b$1", $3, 'Z', $l);
    expect_closing("b$1", $3, $2, $l);
    push @{$pending{z}}, $3;
  }
  elsif ($line =~ /${r}a(init|term|excep)\([01],(\d+),/) { expect_closing("a$1", $pending{z}[-1], $2, $l); }
  elsif ($line =~ /${r}bproc ?\((\d+)\)/) { expect('bproc', $1, 'P', $l); push @{$pending{p}}, $1; }
  elsif ($line =~ /${r}aproc ?\((\d+)\)/) { expect_closing('aproc', pop @{$pending{p}}, $1, $l); }
  elsif ($line =~ /${r}waittil \((\d+)\)/) { expect('waittil', $1, 'W', $l); $pending{w} = [$1]; }
  elsif ($line =~ /${r}(nodefmsg|noaddid)\((\d+)\)/) { expect($1, $2, 'W', $l); }
  elsif ($line =~ /${r}endwaittil\(\d, (\d+),/) { expect_closing('endwaittil', $pending{w}[-1], $1, $l); }
  elsif ($line =~ /${r}state \(.*, (\d+)\);/) { expect('state', $1, 'Y', $l); }
  elsif ($line =~ /${r}evt \((\w+),(\w+),/) {
    my ($event, $channel) = ($1, $2);
    next unless $event =~ /^\d+$/;
    expect('evt', $event, 'T', $l);
    expect('evt channel', $channel, 'CN', $l);
    push @{$pending{t}}, $event;
  }
  elsif ($line =~ /${r}endevt \((\d+)\)/) { expect_closing('endevt', pop @{$pending{t}}, $1, $l); }
  elsif ($line =~ /${r}def_msg\((\d+)\)/) { expect('def_msg', $1, 'V', $l); }
  elsif ($line =~ /${r}var \((\d+)\)/ || $line =~ /dvl_flagrt = ${r}var \((\d+)\)/) {
    if (defined $var_open) { expect_closing('var', $var_open, $1, $l); undef $var_open; }
    else { expect('var', $1, 'K', $l); $var_open = $1; }
  }
  elsif ($line =~ /${r}vartab \((\d+)\)/) { expect('vartab', $1, 'B', $l); }
  elsif ($line =~ /${r}varstruct \((\d+)\)/) { expect('varstruct', $1, 'D', $l); }
  elsif ($line =~ /${r}varplage \((\d+), \d+, \d+\)/) { expect('varplage', $1, 'L', $l); push @{$pending{l}}, $1; }
  elsif ($line =~ /${r}varplage \( (\d+), -1, -1 \)/) { expect_closing('varplage', pop @{$pending{l}}, $1, $l); }
  elsif ($line =~ /${r}(?:var|cmp|dmp)_(?:range_)?\w+_c \((\d+),/) { expect('element check', $1, 'I', $l); }
  elsif ($line =~ /${r}var_catch\((\d+)\)/) { expect('var_catch', $1, 'I', $l); }
  elsif ($line =~ /${r}(?:int|char|long|float|double|string|nonil|pointer)_c \(.*, (\d+) \);/) {
    expect('call check', $1, 'R', $l);
  }
  elsif ($line =~ /${r}comment \((\d+)\)/) { expect('comment', $1, 'C', $l); }
  elsif ($line =~ /${r}print\((\d+),/) { expect('print', $1, 'M', $l); }
  elsif ($line =~ /${r}setfilter \(".*", (\d+) \)/) { expect('setfilter', $1, 'J', $l); }
  elsif ($line =~ /${r}unsetfilter \(".*", (\d+) \)/) { expect('unsetfilter', $1, 'U', $l); }
  elsif ($line =~ /${r}(error|msgdate|nomsg|numofid) ?\((\d+)\)/) { expect($1, $2, 'O', $l); }
  elsif ($line =~ /${r}rioexit \((\d+)\)/) { expect('rioexit', $1, 'Q', $l); }
  elsif ($line =~ /${r}(brdv|ardv)\((\d+),/) { expect($1, $2, 'N', $l); }
  elsif ($line =~ /${r}isend \((\d+),/) { expect('isend', $1, 'ID', $l); }
  elsif ($line =~ /${r}(irecv|end_irecv) \((\d+)/) { expect($1, $2, 'IC', $l); }
  elsif ($line =~ /${r}trace_on \( (\d+) \)/) { expect('trace_on', $1, 'TN', $l); }
  elsif ($line =~ /${r}trace_off \( (\d+) \)/) { expect('trace_off', $1, 'TF', $l); }
  elsif ($line =~ /${r}flush_trace \( (\d+) \)/) { expect('flush_trace', $1, 'FT', $l); }
}
close $s;
if (@errors) { print "$_\n" for @errors; exit 1; }
print "$_ $count{$_}\n" for sort keys %count;
exit 0;
