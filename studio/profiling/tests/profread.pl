#!/usr/bin/perl
# An independent reader of the profiling result files, written from their
# description and not from the library: it reads static traces (.tsf),
# memory-profiling (.tmf) and performance-profiling (.tzf) files and prints
# the listing profdump prints, messages included, so that the two can be
# compared line for line.
#
#   profread.pl FILE.tsf... FILE.tmf... FILE.tzf...
use strict;
use warnings;
use Math::BigInt;

my (@tsf, @results);
for (@ARGV) { if (/\.tsf$/i) { push @tsf, $_ } else { push @results, $_ } }
die "usage: profread.pl FILE.tsf... FILE.tmf... FILE.tzf...\n" unless @results;

# ---- static traces: blocks by "key check" ----
my %blocks;
for my $file (@tsf) {
  open my $fh, '<', $file or die "cannot open $file\n";
  my ($block, $link) = (undef, 0);
  while (<$fh>) {
    s/^\s+//;
    my ($op, $rest) = /^(\S\S)\s*(.*)$/ or next;
    if ($op eq 'DB') { $block = { messages => {}, texts => {}, source => undef }; $link = 0; }
    next unless $block;
    if ($op eq 'SO') { $block->{source} = tsf_string(\$rest); }
    elsif ($op eq 'LK') { $link = $rest =~ /^(\d+)/ ? $1 : 0; }
    elsif ($op eq 'MS' && $rest =~ /^(\d+)\s+(.*)$/) {
      my ($id, $text) = ($1, $2);
      $block->{messages}{$id} = { name => tsf_string(\$text), line => $link, block => $block };
      $link = 0;
    } elsif ($op eq 'TX' && $rest =~ /^(\d+)\s+(.*)$/) {
      my ($id, $text) = ($1, $2);
      $block->{texts}{$id} = tsf_string(\$text);
      $link = 0;
    } elsif ($op eq 'IN') { $link = 0; }
    elsif ($op eq 'ID' && $rest =~ /^(\d+)\s+(\d+)/) { $blocks{"$1 $2"} //= $block; }
    elsif ($op eq 'ED') { undef $block; }
  }
}

sub tsf_string {
  my ($r) = @_;
  return undef unless $$r =~ s/^"((?:[^"]|"")*)"\s*//;
  (my $t = $1) =~ s/""/"/g;
  return $t;
}

# ---- fields of the result files ----
my @messages;
my ($file, $line_no);
sub error { push @messages, "error $file:$line_no: $_[0]"; }
sub warning { push @messages, "warning $file:$line_no: $_[0]"; }

# A number: up to 8 hexadecimal digits, least significant first, after
# blanks; undef on error.
sub number {
  my ($r) = @_;
  $$r =~ s/^[ \t\r\n]+//;
  return number_here($r);
}

# A number right here (the second half of a pair: no blanks skipped).
sub number_here {
  my ($r) = @_;
  my ($digits) = $$r =~ /^([0-9A-Fa-f]*)/;
  my $after = substr($$r, length $digits, 1);
  if (length $digits > 8) { error('number overflow'); return undef; }
  if ($after ne '' && $after ne ',' && $after !~ /[ \t\r\n]/) { error('bad number'); return undef; }
  substr($$r, 0, length $digits) = '';
  my $v = 0;
  $v += hex(substr($digits, $_, 1)) << (4 * $_) for 0 .. length($digits) - 1;
  return $v;
}

sub long_number {
  my ($r) = @_;
  my $high = number($r);
  return undef unless defined $high;
  return $high unless $$r =~ s/^,//;
  my $low = number_here($r);
  return undef unless defined $low;
  return ($high << 32) + $low;
}

sub skipped_pair {
  my ($r) = @_;
  my $first = number($r);
  return undef unless defined $first;
  return $first if $$r eq '';
  substr($$r, 0, 1) = '';
  return number_here($r);
}

# The two characters of a record's opcode after blanks, taken off the line.
sub opcode {
  my ($r) = @_;
  $$r =~ s/^[ \t\r\n]+//;
  my $op = substr($$r, 0, 2);
  substr($$r, 0, length $op) = '';
  return $op;
}

# A quoted string and the character after it; undef when absent or unclosed.
sub string {
  my ($r) = @_;
  $$r =~ s/^[ \t\r\n]+//;
  return undef unless $$r =~ /^"/;
  my ($text, $i) = ('', 1);
  while ($i < length $$r && substr($$r, $i, 1) ne '"') {
    $i++ if substr($$r, $i, 1) eq '\\' && $i + 1 < length $$r;
    $text .= substr($$r, $i, 1);
    $i++;
  }
  return undef if $i >= length $$r;
  substr($$r, 0, $i + 2) = '';
  return $text;
}

sub goes_on { my ($r) = @_; return $$r ne '' && $$r !~ /^[\r\n]/; }

sub quoted {
  my ($t) = @_;
  return '-' unless defined $t;
  $t =~ s/\\/\\\\/g;
  $t =~ s/"/\\"/g;
  return qq("$t");
}

sub java_types {
  my ($d) = @_;
  my ($out, $dims, $open, $sep) = ('', 0, 0, 0);
  for (my $i = 0; $i < length $d; ++$i) {
    if (!$open) { $out .= '[]' x $dims; $dims = 0; }
    if ($sep) { $out .= ','; $sep = 0; }
    my $c = substr($d, $i, 1);
    my %words = (B => 'byte', C => 'char', D => 'double', F => 'float', I => 'integer', J => 'long', S => 'short',
                 Z => 'boolean', V => 'void');
    if (exists $words{$c}) { $out .= $words{$c}; $open = 0; $sep = 1; }
    elsif ($c eq '[') { $dims++; $open = 1; }
    elsif ($c eq 'L') {
      my $end = index($d, ';', $i + 1);
      return $out if $end < 0;
      $out .= substr($d, $i + 1, $end - $i - 1);
      $i = $end;
      $open = 0;
      $sep = 1;
    }
  }
  $out .= '[]' x $dims unless $open;
  return $out;
}

sub java_method {
  my ($t) = @_;
  my $open = index($t, '(');
  return $t if $open < 0;
  my $close = index($t, ')');
  return $t if $close < 0;
  my $name = $open > 0 ? substr($t, 0, $open - 1) : '';
  my $params = $close == $open + 1 || $close < $open ? '' : java_types(substr($t, $open + 1, $close - $open - 1));
  my $text = java_types(substr($t, $close + 1)) . " $name($params)";
  $text =~ s{/}{.}g;
  return $text;
}

# ---- memory profiling ----
my %kinds = (FFM => [qw(address stack block)], FIM => [qw(address stack block)], FUM => [qw(address stack)],
             MAF => [qw(size stack)], ABWL => [qw(blockaddress address block)], FMWL => [qw(offset stack block)],
             MIU => ['block'], MLK => ['block'], MPK => ['block'], FIU => ['fds'], SIG => [qw(signal stack)],
             CHK => ['stack'], COR => ['stack']);
my %never_folds = (FIU => 1, SIG => 1, CHK => 1, COR => 1);
my ($counter, $last_node) = (1, undef);
my @units;

sub holds { my ($e, $what) = @_; return grep { $_ eq $what } @{ $kinds{ $e->{code} } }; }

sub stack_equal {
  my ($a, $b) = @_;
  return !defined $a && !defined $b if !defined $a || !defined $b;
  return 0 unless @$a == @$b;
  for (0 .. $#$a) { return 0 unless $a->[$_]{fn} == $b->[$_]{fn} && $a->[$_]{offset} == $b->[$_]{offset}; }
  return 1;
}

sub block_equal {
  my ($a, $b) = @_;
  return !defined $a && !defined $b if !defined $a || !defined $b;
  return $a->{size} == $b->{size} && stack_equal($a->{stack}, $b->{stack});
}

sub event_equal {
  my ($a, $b) = @_;
  return 0 if $a->{code} ne $b->{code} || $never_folds{ $a->{code} };
  for my $v (qw(address blockaddress size offset)) { return 0 if holds($a, $v) && $a->{$v} != $b->{$v}; }
  return 0 if holds($a, 'stack') && !stack_equal($a->{stack}, $b->{stack});
  return 0 if holds($a, 'block') && !block_equal($a->{block}, $b->{block});
  return 1;
}

sub add_event {
  my ($t, $e) = @_;
  my $outside = int($t->{handed} / 500) != $t->{page};
  $t->{handed}++;
  return if $t->{cancelled} || $outside;
  if ($e->{code} ne 'MLK' && $e->{code} ne 'MPK') {
    for my $k (@{ $t->{events} }) { if (event_equal($k, $e)) { $k->{occ}++; return; } }
    push @{ $t->{events} }, $e;
    return;
  }
  $t->{leak_events}++;
  $t->{leaked} += $e->{block} ? $e->{block}{size} : 0;
  unless ($e->{block}) { error('No block associated to this event'); return; }
  for my $k (@{ $t->{leaks} }) { if (event_equal($k, $e)) { $k->{occ}++; return; } }
  my $at = 0;
  $at++ while $at < @{ $t->{leaks} } && $t->{leaks}[$at]{block}{size} >= $e->{block}{size};
  splice @{ $t->{leaks} }, $at, 0, $e;
  $t->{distinct}++;
}

sub node_suffix {
  my ($u, $always) = @_;
  my $name = $u->{name} // '<no node name>';
  my $differs = !defined $last_node || $last_node ne $name;
  $last_node = $name if $differs;
  return $differs || $always ? " ($last_node)" : '';
}

sub new_test {
  my ($name, $date) = @_;
  return { name => $name, date => $date, java => 0, handed => 0, page => 0, missing => 0, cancelled => 0,
           events => [], leaks => [], leak_events => 0, leaked => 0, distinct => 0, snapshots => [] };
}

sub reference {
  my ($r) = @_;
  my $a = number($r);
  return () unless defined $a;
  my $b = number($r);
  return () unless defined $b;
  return (1, $a == 0 && $b == 0, $blocks{"$a $b"});
}

sub hand_over {
  my ($u) = @_;
  add_event($u->{test}, $u->{pending}) if $u->{test};
  $u->{pending} = undef;
  $u->{stack} = undef;
}

sub close_rows {
  my ($u) = @_;
  if ($u->{method} && $u->{object}) {
    push @{ $u->{method}{objects_list} }, $u->{object};
    $u->{method}{refobjects} += $u->{object}{amount};
    $u->{method}{refbytes} += $u->{object}{size};
  }
  $u->{object} = undef;
}

sub tmf_line {
  my ($u, $text) = @_;
  my $r = \$text;
  my $op = opcode($r);
  my $t = $u->{test};
  if ($op eq 'PU') {
    my $first = string($r);
    if (defined $first && index($first, '-xJxAxVxAx-') == 0) { $u->{java} = 1; $u->{name} = string($r); }
    else { $u->{name} = $first; }
  } elsif ($op eq 'PT' || $op eq 'PV') {
    if ($u->{pending}) {
      return error('Event associated to no test (PE)') unless $t;
      hand_over($u);
    }
    if ($op eq 'PT') {
      my ($name, $date);
      $name = string($r) if goes_on($r);
      $date = string($r) if goes_on($r);
      $name //= "Test #$counter";
      $name .= node_suffix($u, 0);
      $counter++;
      push @{ $u->{tests} }, $u->{test} = new_test($name, $date);
      return;
    }
    close_rows($u);
    $u->{$_} = undef for qw(snapshot method);
    my ($ok, $zero, $block) = reference($r);
    return unless $ok;
    my $name;
    if (!$zero) {
      return error('tsf not found on PV line') unless $block;
      my $id = number($r);
      return error('test msg not found on PV line') unless defined $id;
      my $m = $block->{messages}{$id};
      return error("message id ($id) doesn't match any one in current tsf...") unless $m;
      $name = java_method($m->{name});
    } else {
      $name = "Test #$counter";
      return error('test msg not found on PV line') unless defined number($r);
    }
    return error('test count not found on PV line') unless defined number($r);
    $name .= node_suffix($u, 1);
    my $test = new_test($name, undef);
    $test->{java} = 1;
    push @{ $u->{tests} }, $u->{test} = $test;
    $counter++;
  } elsif ($op eq 'PS' || $op eq 'PY') {
    return error("block summary associated to no test ($op)") unless $t;
    my @v;
    for (1 .. 3) { my $x = long_number($r); return unless defined $x; push @v, $x; }
    $t->{ $op eq 'PS' ? 'blocks' : 'bytes' } = \@v;
  } elsif ($op eq 'PX') {
    return error('Exit code associated to no test (PX)') unless $t;
    $$r =~ s/^[ \t\r\n]+//;
    my ($digits) = $$r =~ /^([^ \t\r\n]*)/;
    return error('bad decimal number') unless $digits =~ /^\d+$/ && $digits <= 4294967295;
    $t->{exit} = $digits + 0;
  } elsif ($op eq 'PE') {
    if ($u->{pending}) {
      return error('event associated to no test (PE)') unless $t;
      hand_over($u);
    }
    $u->{stack} = undef;
    $$r =~ s/^[ \t\r\n]+//;
    my $code = substr($$r, 0, 3);
    substr($$r, 0, length $code) = '';
    if (length $code == 3 && $$r =~ /^([\x42-\x7F])/) { $code .= $1; substr($$r, 0, 1) = ''; }
    return error('unknown code event on PE line') unless $kinds{$code};
    my $e = { code => $code, occ => 1, address => 0, blockaddress => 0, size => 0, offset => 0, signal => 0,
              segment => 0 };
    if ($code eq 'MIU') {
      $$r =~ s/^[ \t\r\n]+//;
      if ($$r ne '') { $e->{segment} = number($r); return unless defined $e->{segment}; }
    } elsif ($code eq 'SIG') {
      $e->{signal} = number($r);
      return unless defined $e->{signal};
      $e->{handler} = string($r) if goes_on($r);
    } elsif ($code eq 'ABWL') {
      ($e->{blockaddress} = long_number($r)) // return;
      ($e->{address} = long_number($r)) // return;
    } elsif ($code eq 'FMWL') {
      ($e->{offset} = number($r)) // return;
    } elsif ($code eq 'MAF') {
      ($e->{size} = long_number($r)) // return;
    } elsif ($code =~ /^F[FIU]M$/) {
      ($e->{address} = long_number($r)) // return;
    }
    $u->{stack} = $e->{stack} = [] if holds($e, 'stack');
    $e->{fds} = [] if holds($e, 'fds');
    $u->{pending} = $e;
  } elsif ($op eq 'PB') {
    my $e = $u->{pending};
    return error('block associated to no event (PB)') unless $e;
    return error('No memory block can be associated to this event') unless holds($e, 'block');
    $u->{stack} = undef;
    $e->{block} = { size => 0, stack => undef };
    my $size = long_number($r);
    return unless defined $size;
    $e->{block}{size} = $size;
    $u->{stack} = $e->{block}{stack} = [];
  } elsif ($op eq 'PF') {
    return if $u->{pending} && (!$t || int($t->{handed} / 500) != $t->{page});
    return error('function associated to no call stack (PF)') unless $u->{stack};
    my ($ok, $zero, $block) = reference($r);
    return unless $ok;
    unless ($block) { $t->{missing} = 1 if $t; return warning('tsf not found on PF line'); }
    my $id = number($r);
    return unless defined $id;
    my $field = number($r);
    return unless defined $field;
    my $m = $block->{messages}{$id};
    unless ($m) { $t->{missing} = 1 if $t; return error("message id ($id) doesn't match any one in current tsf..."); }
    if ($field & 0x80000000) {
      push @{ $u->{stack} }, { fn => $m, offset => 0, ref => $block->{texts}{ $field & 0x7FFFFFFF } };
    } else {
      push @{ $u->{stack} }, { fn => $m, offset => $field };
    }
  } elsif ($op eq 'PO') {
    my $e = $u->{pending};
    if ($e && !holds($e, 'fds')) { error('No file descriptor list can be associated to this event'); }
    return error('file descriptor associated to no FIU event (PO)') unless $e && holds($e, 'fds');
    my $fd = number($r);
    return unless defined $fd;
    my $status = number($r);
    return unless defined $status;
    return error('bad status on PO line') if $status > 1;
    push @{ $e->{fds} }, "$fd $status";
  } elsif ($op eq 'PP') {
    close_rows($u);
    $u->{method} = undef;
    my $first = string($r);
    my $date = string($r);
    my $time = number($r);
    return unless defined $time;
    return error('Snapshot associated to no test (PP)') unless $t;
    my $previous = $u->{snapshot};
    $previous //= $u->{tests}[-1]{snapshots}[-1] if @{ $u->{tests} } && @{ $u->{tests}[-1]{snapshots} };
    $previous = $previous->{previous} if $previous && !@{ $previous->{methods} };
    my $s = { name => "Snapshot $time ms", first => $first, date => $date, previous => $previous, methods => [] };
    push @{ $t->{snapshots} }, $u->{snapshot} = $s;
    $t->{date} = $date;
  } elsif ($op eq 'PC') {
    close_rows($u);
    $u->{method} = undef;
    my ($ok, $zero, $block) = reference($r);
    return unless $ok;
    return error('tsf not found on PC line') if !$zero && !$block;
    my $id = number($r);
    return error('test msg not found on PC line') unless defined $id;
    my $m = $block ? $block->{messages}{$id} : undef;
    return error("message id ($id) doesn't match any one in current tsf...") if $block && !$m;
    my @f;
    my @missing = ('calls not found on PC line', 'total object not found on PC line',
                   'length objects not found on PC line', 'ld bytes not found on PC line', 'td bytes not found on PC line');
    for my $i (0 .. 4) {
      my $v = ($i == 2 || $i == 4) ? skipped_pair($r) : number($r);
      return error($missing[$i]) unless defined $v;
      push @f, $v;
    }
    return error('Method call associated to no snapshot (PC)') unless $u->{snapshot};
    my $row = { name => $m ? $m->{name} : 'no name', calls => $f[0], objects => $f[1], bytes => $f[2],
                ldobjects => $f[3], ldbytes => $f[4], refobjects => 0, refbytes => 0, objects_list => [] };
    $u->{method} = $row;
    $u->{snapshot}{empty} = 0;
    push @{ $u->{snapshot}{methods} }, $row;
  } elsif ($op eq 'PD') {
    close_rows($u);
    $u->{objstack} = undef;
    my ($ok, $zero, $block) = reference($r);
    return unless $ok;
    my $class;
    if (!$zero) {
      return error('tsf not found on PD line') unless $block;
      $class = $block->{messages}{4};
      return error("message id (4) doesn't match any one in current tsf...") unless $class;
    }
    my $kind = number($r);
    return error('kind of object not found on PD line') unless defined $kind;
    my $size = number($r);
    return error('size of object not found on PD line') unless defined $size;
    my $amount = number($r);
    return error('amount of object not found on PD line') unless defined $amount;
    return error('Objects without method call on line PD') unless $u->{method};
    my @arrays = qw(boolean[] byte[] char[] short[] int[] long[] float[] double[]);
    my $name = $class ? $class->{name} : $kind >= 3 && $kind <= 10 ? $arrays[ $kind - 3 ] : 'unknown class';
    $u->{object} = { class => $name, kind => $kind, size => $size, amount => $amount, stack => [] };
    $u->{objstack} = $u->{object}{stack};
  } elsif ($op eq 'PG') {
    my ($ok, $zero, $block) = reference($r);
    return unless $ok;
    return error('tsf not found on PG line') unless $block;
    my $id = number($r);
    return error('msg not found on PG line') unless defined $id;
    my $m = $block->{messages}{$id};
    return error("message id ($id) doesn't match any one in current tsf...") unless $m;
    return error('Stack without object PG') unless $u->{objstack};
    push @{ $u->{objstack} }, { fn => $m, offset => 0 };
  } else {
    error('... tmf unknown opcode');
  }
}

sub finish_unit {
  my ($u) = @_;
  if ($u->{pending}) {
    error('Event associated to no test (PE)') unless $u->{test};
    hand_over($u);
  }
  close_rows($u);
}

sub frame_line {
  my ($f) = @_;
  my $m = $f->{fn};
  return 'frame ' . quoted($m->{name}) . ' ref=' . quoted($f->{ref}) if defined $f->{ref};
  my $first = $m->{line};
  my $line = $first == 0 || $first == 0xFFFFFFFF ? '?' : ($first + $f->{offset}) & 0xFFFFFFFF;
  return 'frame ' . quoted($m->{name}) . " line=$line file=" . quoted($m->{block}{source});
}

sub event_lines {
  my ($out, $what, $e) = @_;
  my $line = "  $what $e->{code} x$e->{occ}";
  $line .= sprintf(' address=0x%x', $e->{address}) if holds($e, 'address');
  $line .= sprintf(' block-address=0x%x', $e->{blockaddress}) if holds($e, 'blockaddress');
  $line .= " size=$e->{size}" if holds($e, 'size');
  $line .= " offset=$e->{offset}" if holds($e, 'offset');
  $line .= " signal=$e->{signal} handler=" . quoted($e->{handler}) if holds($e, 'signal');
  $line .= " segment=$e->{segment}" if $e->{code} eq 'MIU';
  push @$out, $line;
  push @$out, map { '    ' . frame_line($_) } @{ $e->{stack} } if $e->{stack};
  if ($e->{block}) {
    push @$out, "    block size=$e->{block}{size}";
    push @$out, map { '      ' . frame_line($_) } @{ $e->{block}{stack} // [] };
  }
  push @$out, map { "    fd $_" } @{ $e->{fds} } if $e->{fds};
}

# ---- performance profiling ----
# The data sets of all files share their test counter and last node name.
my @sets;
my ($q_counter, $q_last_node) = (1, undef);

sub tzf_line {
  my ($s, $text) = @_;
  my $r = \$text;
  my $op = opcode($r);
  my $t = $s->{test};
  if ($op eq 'QU') {
    $s->{unit} = string($r);
    $s->{node} = string($r);
  } elsif ($op eq 'QT') {
    my $name;
    $name = string($r) if goes_on($r);
    $name //= "Test #$q_counter";
    my $node = $s->{node} // '<no node name>';
    if (!defined $q_last_node || $q_last_node ne $node) { $q_last_node = $node; $name .= " ($node)"; }
    $q_counter++;
    push @{ $s->{tests} }, $s->{test} = { name => $name, date => undef, total => 0, missing => 0, routines => [] };
  } elsif ($op eq 'QD') {
    my $date;
    $date = string($r) if goes_on($r);
    return error('no test to set date') unless $t;
    $t->{date} = $date;
  } elsif ($op eq 'QS') {
    $s->{block} = undef;
    my @ids;
    while (1) {
      $$r =~ s/^[ \t\r\n]+//;
      last if $$r eq '';
      return error('internal error: sf_id overflow') if @ids == 10;
      my $v = number($r);
      return unless defined $v;
      push @ids, $v;
    }
    $s->{block} = @ids == 2 ? $blocks{"@ids"} : undef;
    return if $s->{block};
    $t->{missing} = 1 if $t;
    warning('tsf not found (QS)');
  } elsif ($op eq 'QF') {
    my $id = number($r);
    return unless defined $id;
    my $calls = number($r);
    return unless defined $calls;
    return error("message id ($id) has been hit 0 times, it's ignored...") if $calls == 0;
    my $f = long_number($r);
    return unless defined $f;
    my $fd = long_number($r);
    return unless defined $fd;
    my ($min, $max) = (undef, 0);
    if ($$r =~ /[^ \t\r\n]/) {
      $min = long_number($r);
      return unless defined $min;
      if ($$r =~ /[^ \t\r\n]/) { $max = long_number($r); return unless defined $max; }
    }
    return unless $s->{block};
    my $m = $s->{block}{messages}{$id};
    unless ($m) { $t->{missing} = 1 if $t; return error("message id ($id) doesn't match any one in current tsf..."); }
    return error('no test for a routine') unless $t;
    my ($rec) = grep { $_->{fn} == $m } @{ $t->{routines} };
    unless ($rec) { $rec = { fn => $m, calls => 0, f => 0, fd => 0, min => undef, max => 0 }; push @{ $t->{routines} }, $rec; }
    $rec->{calls} += $calls;
    $rec->{f} += $f;
    $rec->{fd} += $fd;
    $rec->{min} = $min if defined $min && (!defined $rec->{min} || $min < $rec->{min});
    $rec->{max} = $max if $max > $rec->{max};
    $t->{total} += $f;
  } else {
    error('unknown opcode');
  }
}

sub percent {
  my ($value, $total) = @_;
  return '0.00' if $total == 0;
  my $v = Math::BigInt->new($value) * 100;
  my ($whole, $rest) = $v->copy->bdiv($total);
  my $t = $rest * 10000 / $total + 49;
  if ($t >= 10000) { $whole++; $t -= 10000; }
  my $hundredths = $t / 100;
  return '<0.01' if $v > 0 && $whole == 0 && $hundredths == 0;
  return '>99.99' if $v != Math::BigInt->new($total) * 100 && $whole == 100 && $hundredths == 0;
  return sprintf('%s.%02d', $whole, $hundredths);
}

sub routine_line {
  my ($r, $total) = @_;
  my $line = 'routine ' . quoted($r->{fn}{name}) . ' file=' . quoted($r->{fn}{block}{source}) . " line=$r->{fn}{line}" .
             " calls=$r->{calls} f=$r->{f} fd=$r->{fd} min=" . ($r->{min} // '-') . " max=$r->{max} average=" .
             ($r->{calls} ? int($r->{f} / $r->{calls}) : 0);
  $line .= ' f%=' . percent($r->{f}, $total) . ' fd%=' . percent($r->{fd}, $total) if $total;
  return $line;
}

# ---- reading ----
for my $name (@results) {
  open my $fh, '<', $name or do { push @messages, qq(error :0: Can't open file "$name"); next; };
  $file = $name;
  $line_no = 0;
  my $tzf = $name =~ /\.tzf$/i;
  my $current;
  ($counter, $last_node) = (1, undef) unless $tzf;
  while (my $text = <$fh>) {
    if (!$tzf && $text =~ /^PU/) {
      finish_unit($current) if $current;
      push @units, $current = { tests => [], java => 0, name => undef };
    } elsif ($tzf && $text =~ /^QU/) {
      push @sets, $current = { tests => [] };
    }
    $line_no++;
    next unless $current;
    $tzf ? tzf_line($current, $text) : tmf_line($current, $text);
  }
  finish_unit($current) if $current && !$tzf;
}

my @out;
my $index = 0;
for my $u (@units) {
  push @out, 'unit ' . ++$index . ' name=' . quoted($u->{name}) . " java=$u->{java}";
  for my $t (@{ $u->{tests} }) {
    push @out, 'test ' . quoted($t->{name}) . ' date=' . quoted($t->{date}) . " java=$t->{java} handed=$t->{handed} page=0" .
               " static-missing=$t->{missing} cancelled=0";
    push @out, "  blocks @{ $t->{blocks} }" if $t->{blocks};
    push @out, "  bytes @{ $t->{bytes} }" if $t->{bytes};
    push @out, "  exit $t->{exit}" if defined $t->{exit};
    push @out, "  leaks events=$t->{leak_events} bytes=$t->{leaked} distinct=$t->{distinct}";
    event_lines(\@out, 'event', $_) for @{ $t->{events} };
    event_lines(\@out, 'leak', $_) for @{ $t->{leaks} };
    for my $s (@{ $t->{snapshots} }) {
      push @out, '  snapshot ' . quoted($s->{name}) . ' first=' . quoted($s->{first}) . ' date=' . quoted($s->{date}) .
                 ' previous=' . ($s->{previous} ? quoted($s->{previous}{name}) : '-') . ' empty=' . (@{ $s->{methods} } ? 0 : 1);
      for my $m (@{ $s->{methods} }) {
        push @out, '    method ' . quoted($m->{name}) . " calls=$m->{calls} objects=$m->{objects} bytes=$m->{bytes}" .
                   " ld-objects=$m->{ldobjects} ld-bytes=$m->{ldbytes} ref-objects=$m->{refobjects}" .
                   " ref-bytes=$m->{refbytes}";
        for my $o (@{ $m->{objects_list} }) {
          push @out, '      object ' . quoted($o->{class}) . " kind=$o->{kind} size=$o->{size} amount=$o->{amount}";
          push @out, map { '        ' . frame_line($_) } @{ $o->{stack} };
        }
      }
    }
  }
}
$index = 0;
for my $s (@sets) {
  my (@merged, $total);
  $total = 0;
  for my $t (@{ $s->{tests} }) {
    $total += $t->{total};
    for my $r (@{ $t->{routines} }) {
      my ($m) = grep { $_->{fn} == $r->{fn} } @merged;
      unless ($m) { push @merged, { %$r }; next; }
      $m->{calls} += $r->{calls};
      $m->{f} += $r->{f};
      $m->{fd} += $r->{fd};
      $m->{min} = $r->{min} if defined $r->{min} && (!defined $m->{min} || $r->{min} < $m->{min});
      $m->{max} = $r->{max} if $r->{max} > $m->{max};
    }
  }
  push @out, 'dataset ' . ++$index . ' unit=' . quoted($s->{unit}) . ' node=' . quoted($s->{node}) . " total=$total";
  for my $t (@{ $s->{tests} }) {
    push @out, 'test ' . quoted($t->{name}) . ' date=' . quoted($t->{date}) . " total=$t->{total} static-missing=$t->{missing}";
    push @out, map { '  ' . routine_line($_, 0) } @{ $t->{routines} };
  }
  my @sorted = map { $_->[1] } sort { $b->[1]{f} <=> $a->[1]{f} || $a->[0] <=> $b->[0] } map { [$_, $merged[$_]] } 0 .. $#merged;
  push @out, 'merged', map { '  ' . routine_line($_, $total) } @sorted;
  push @out, 'top';
  if ($total) {
    my $taken = 0;
    for my $r (@sorted) {
      last if $taken >= 7 || ($taken > 0 && Math::BigInt->new($r->{f}) * 100 / $total < 5);
      push @out, '  ' . routine_line($r, $total);
      $taken++;
    }
  }
}
print "$_\n" for @out, @messages;
