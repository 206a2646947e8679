#!/usr/bin/perl
# Checks the result file (.rio) of a system-test virtual tester against its
# test description (.tdc), on its own reading of the two formats and of the
# contract of ports/linux-gcc/lib/SYSTEM-TEST.md, and prints the verdicts:
#
#   rio-check.pl [-level N -full FULL.rio] TDC RIO
#
# Every line of RIO is read strictly (header, value counts, quoting, the
# record each number names, scopes opened and closed in order); then one
# line a scenario run: "<name> <occurrence> OK" or "... KO failed: <records>"
# with the description records of the checks that failed. With -level and
# -full, RIO is a partial trace of trace level N and must hold exactly the
# records of the complete trace FULL that the level keeps. Status 0 when
# the file is accepted, 1 with "error:" lines otherwise.
use strict;
use warnings;

my ($level, $full);
while (@ARGV && $ARGV[0] =~ /^-/) {
  my $o = shift @ARGV;
  if ($o eq '-level') { $level = shift @ARGV; }
  elsif ($o eq '-full') { $full = shift @ARGV; }
  else { die "usage: rio-check.pl [-level N -full FULL.rio] TDC RIO\n"; }
}
die "usage: rio-check.pl [-level N -full FULL.rio] TDC RIO\n" unless @ARGV == 2;
my ($tdc_file, $rio_file) = @ARGV;
my @errors;
sub fail { push @errors, "$_[0]"; }

# Values: quoted (doubled quotes inside) or ?, separated by ", " after one blank.
sub parse_values {
  my ($text, $where) = @_;
  my @v;
  return \@v if $text eq '';
  unless ($text =~ s/^ //) { fail("$where: no blank before the values"); return undef; }
  while (1) {
    if ($text =~ s/^\?//) { push @v, undef; }
    elsif ($text =~ s/^"((?:[^"]|"")*)"//) { (my $s = $1) =~ s/""/"/g; push @v, $s; }
    else { fail("$where: bad value at '$text'"); return undef; }
    last if $text eq '';
    unless ($text =~ s/^, //) { fail("$where: bad separator at '$text'"); return undef; }
  }
  return \@v;
}

sub read_lines {
  my ($file) = @_;
  open my $h, '<:raw', $file or die "cannot read $file: $!\n";
  local $/;
  my $all = <$h>;
  close $h;
  fail("$file: does not end with a line feed") if length $all && $all !~ /\n\z/;
  my @lines = split /\n/, $all, -1;
  pop @lines if @lines && $lines[-1] eq '';
  return @lines;
}

# ---- the test description ----
my %tdc_count = (A=>4,B=>5,C=>3,D=>3,E=>5,F=>1,G=>1,H=>1,I=>4,J=>3,K=>3,L=>3,M=>4,N=>3,O=>3,P=>3,
  Q=>2,R=>6,S=>6,T=>3,U=>3,V=>2,W=>4,X=>2,Y=>3,Z=>4,CF=>5,IL=>1,SD=>4,CN=>1,FT=>2,TN=>2,TF=>2,FB=>1,
  ID=>3,IC=>3);
my %tested = (A=>1,B=>3,D=>1,K=>1,L=>1,P=>1,S=>3,T=>1,W=>2,Z=>1,SD=>1);
my @tdc_lines = read_lines($tdc_file);
my $tdc_head = shift @tdc_lines // '';
my ($tdc_header) = $tdc_head =~ /^DRAVO Gravenel(.*)$/ or fail("$tdc_file: no header line");
my $th = parse_values($tdc_header // '', "$tdc_file:1") // [];
fail("$tdc_file: header has not 4 values") unless @$th == 4;
my (%tdc, @tdc_order, @stack, %closing_of, %opening_of);
my $line_no = 1;
for my $l (@tdc_lines) {
  $line_no++;
  my ($code, $num, $rest) = $l =~ /^([A-Z]{1,2})(\d+)(.*)$/ or do { fail("$tdc_file:$line_no: bad record"); next };
  my $v = parse_values($rest, "$tdc_file:$line_no") or next;
  fail("$tdc_file:$line_no: $code has ".scalar(@$v)." values, fewer than $tdc_count{$code}")
    if exists $tdc_count{$code} && @$v < $tdc_count{$code};
  fail("$tdc_file:$line_no: number $num out of order") if $num != @tdc_order;
  $tdc{$num} = { code => $code, v => $v };
  push @tdc_order, $num;
  next unless $tested{$code};
  if (defined $v->[$tested{$code} - 1]) { push @stack, $num; $tdc{$num}{opening} = 1; }
  else {
    my $open = pop @stack;
    fail("$tdc_file:$line_no: closes no scope") unless defined $open;
    next unless defined $open;
    fail("$tdc_file:$line_no: $code closes a $tdc{$open}{code}") if $tdc{$open}{code} ne $code;
    $closing_of{$open} = $num; $opening_of{$num} = $open; $tdc{$num}{closing} = 1;
  }
}
fail("$tdc_file: scopes left open") if @stack;
my $last_tdc = $tdc_order[-1] // -1;

# ---- the result file ----
# Values of each code (x carries the end status and the duration).
my %rio_count = (a=>2,b=>0,c=>0,d=>0,e=>0,f=>1,g=>5,h=>2,i=>5,j=>1,k=>1,l=>2,m=>1,n=>2,o=>1,p=>2,q=>0,
  r=>4,s=>4,t=>5,u=>1,v=>0,w=>3,x=>2,y=>1,z=>2,ie=>3,sd=>2,ft=>1,tn=>1,tf=>1,fb=>1,id=>4,ic=>4);
# The description record a result code names.
my %names = (g=>'G', h=>'H', f=>'F', ie=>'IL', fb=>'FB');
my %scoped = map { $_ => 1 } qw(s z p a sd w k b d l t);

sub read_rio {
  my ($file, $other_generation) = @_;
  my @lines = read_lines($file);
  my $head = shift @lines // '';
  my ($h) = $head =~ /^DRAVO Gravenel(.*)$/ or do { fail("$file: no header line"); return () };
  my $hv = parse_values($h, "$file:1") // [];
  if (@$hv != 4) { fail("$file: header has not 4 values"); }
  else {
    fail("$file: version $hv->[0]") unless ($hv->[0] // '') eq 'v2.6a';
    fail("$file: kind ".($hv->[2] // '?')) unless ($hv->[2] // '') eq 'RIO file';
    fail("$file: generator ".($hv->[1] // '?')." is not the description's") unless ($hv->[1] // '') eq ($th->[1] // '');
    fail("$file: generation stamp differs from the description's")
      unless $other_generation || ($hv->[3] // '') eq ($th->[3] // '');
  }
  my @records;
  my $n = 1;
  for my $l (@lines) {
    $n++;
    fail("$file:$n: empty line"), next if $l eq '';
    fail("$file:$n: tab") if $l =~ /\t/;
    my ($code, $num, $rest) = $l =~ /^([a-z]{1,2})(\d+)(.*)$/ or do { fail("$file:$n: bad record '$l'"); next };
    my $v = parse_values($rest, "$file:$n") or next;
    fail("$file:$n: unknown code $code"), next unless exists $rio_count{$code};
    fail("$file:$n: $code has ".scalar(@$v)." values, not $rio_count{$code}") if @$v != $rio_count{$code};
    my $t = $tdc{$num};
    if (!$t) { fail("$file:$n: $code$num names no description record"); next; }
    my $want = $code eq 'x' ? $tdc{$last_tdc}{code} : $names{$code} // uc $code;
    fail("$file:$n: $code$num names a $t->{code} record") unless $t->{code} eq $want;
    fail("$file:$n: x$num is not the last description record $last_tdc") if $code eq 'x' && $num != $last_tdc;
    push @records, { code => $code, num => $num, v => $v, line => $n };
  }
  my @pre = map { "$_->{code}$_->{num}" } @records[0 .. ($#records < 3 ? $#records : 3)];
  fail("$file: preamble is @pre, not g0 h1 f2 ie4") unless "@pre" eq 'g0 h1 f2 ie4';
  fail("$file: does not end with its x record") unless @records && $records[-1]{code} eq 'x';
  return @records;
}

# Whether a result record opens a scope (the description record it names does),
# or is the opening of a scope that has no closing (a WAITTIL ended by an error).
sub opens { my ($r) = @_; return $scoped{$r->{code}} && $tdc{$r->{num}}{opening}; }
sub closes { my ($r) = @_; return $scoped{$r->{code}} && $tdc{$r->{num}}{closing}; }
sub state_failed {
  my ($r) = @_;
  my ($c, $v) = ($r->{code}, $r->{v});
  my $first = $v->[0];
  return ($first // '') eq '1' if $c =~ /^(i|r|y|id|n)$/;
  return closes($r) && ($first // '') ne '0' if $c =~ /^(k|sd|a|z)$/;
  return defined $first && $first ne '0' if $c =~ /^(w|ic|o)$/;
  return 0;
}
# The records a trace level keeps of a passing scenario.
sub priority {
  my ($r) = @_;
  my $c = $r->{code};
  return 100 if $c =~ /^(g|h|f|ie|x|fb)$/;
  return 50 if $c eq 's';
  return 20 if $c =~ /^(z|p)$/;
  return 10 if $c =~ /^(a|sd|w|n|id|ic|q|o|c|m|j|u|ft|tn|tf)$/;
  return state_failed($r) ? 5 : 1 if $c =~ /^(i|r|y|k)$/;
  return 1;
}

my @rio = read_rio($rio_file);

# Scopes, complete traces only: every scope closed by its own closing record, in order.
sub check_scopes {
  my ($file, @records) = @_;
  my @open;
  for my $r (@records) {
    if (opens($r)) {
      # A WAITTIL ended by an error code has no closing record.
      next if $r->{code} eq 'w' && ($r->{v}[0] // '0') ne '0';
      push @open, $r;
    } elsif (closes($r)) {
      my $o = pop @open;
      if (!$o) { fail("$file:$r->{line}: $r->{code}$r->{num} closes no scope"); next; }
      fail("$file:$r->{line}: $r->{code}$r->{num} closes $o->{code}$o->{num} (line $o->{line})")
        unless $o->{code} eq $r->{code} && ($closing_of{$o->{num}} // -1) == $r->{num};
    }
  }
  fail("$file: ".scalar(@open)." scopes left open, first $open[0]{code}$open[0]{num}") if @open;
}

if (!defined $level) {
  check_scopes($rio_file, @rio);
} else {
  # The complete run comes from another compilation of the same script.
  my @all = read_rio($full, 1);
  check_scopes($full, @all);
  # The scope whose end decides a record: the innermost scenario run or block open around it.
  my (@open, @keep, %failed_at);
  for my $i (0 .. $#all) {
    my $r = $all[$i];
    if (opens($r) && ($r->{code} eq 's' || $r->{code} eq 'z')) { push @open, $i; }
    elsif (closes($r) && ($r->{code} eq 's' || $r->{code} eq 'z')) {
      my $o = pop @open;
      $failed_at{$o} = ($r->{v}[0] // '') ne '0';
      $failed_at{$o} = 1 if $r->{code} eq 's' && !@open;   # the root flushes all it holds
    }
    $r->{scope} = @open ? $open[-1] : undef;
  }
  for my $r (@all) {
    next if $r->{code} eq 'fb';
    my $s = $r->{scope};
    if ($level == 50 || priority($r) >= $level || (defined $s && $failed_at{$s})) { push @keep, $r; }
  }
  my @got = map { "$_->{code}$_->{num}" } grep { $_->{code} ne 'fb' } @rio;
  my @want = map { "$_->{code}$_->{num}" } @keep;
  if ($level == 50) {
    # A circular trace keeps the end of the run after its preamble.
    my @tail = @want[@want - (@got - 4) .. $#want] if @got >= 4 && @got - 4 <= @want;
    fail("$rio_file: the records after the preamble are not the end of the complete run")
      unless @got >= 4 && "@got[4..$#got]" eq "@{[ @tail ]}";
    fail("$rio_file: records were lost without an fb record") if @got < @want && !grep { $_->{code} eq 'fb' } @rio;
  } elsif ("@got" ne "@want") {
    my $k = 0;
    $k++ while $k < @got && $k < @want && $got[$k] eq $want[$k];
    fail("$rio_file: record ".($k + 1)." is ".($got[$k] // 'missing').", level $level keeps ".($want[$k] // 'nothing'));
  }
}

# ---- verdicts ----
# One line a scenario run, closed by its closing s record; the occurrence is
# the loop counter of its opening record for a scenario with a LOOP count
# ("?" when the trace lost that record), "-" for the others.
my (@runs, @scenario);
for my $r (@rio) {
  if ($r->{code} eq 's' && opens($r)) {
    my $looped = defined $tdc{$r->{num}}{v}[3];
    push @scenario, { num => $r->{num}, loop => $looped ? $r->{v}[2] : '-', failed => [] };
    next;
  }
  if ($r->{code} eq 's' && closes($r)) {
    my $top = @scenario && ($closing_of{$scenario[-1]{num}} // -1) == $r->{num} ? pop @scenario : undef;
    my $name = $tdc{$r->{num}}{v}[0];
    $name = '(root)' if !defined $name || $name eq '';
    my $failed = $top ? $top->{failed} : [];
    my $ok = ($r->{v}[0] // '') eq '0';
    push @runs, "$name ".($top ? $top->{loop} // '?' : '?').' '.($ok ? 'OK' : 'KO').
                (@$failed ? ' failed: '.join(' ', @$failed) : '');
    next;
  }
  next unless state_failed($r) && @scenario;
  next if $r->{code} =~ /^(k|a|sd|z)$/;   # the closing of a list follows its failed elements
  push @{$scenario[-1]{failed}}, $tdc{$r->{num}}{code}.$r->{num};
}

if (@errors) { print "error: $_\n" for @errors; exit 1; }
print "$_\n" for @runs;
exit 0;
