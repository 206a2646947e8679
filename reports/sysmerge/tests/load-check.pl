#!/usr/bin/perl
# An independent reading of report data files: prints the table that dvsload
# should print for them (-TITLE, tab separators), from a recursive-descent
# reading of the record lines and a merge of the files by kind and label.
use strict;
use warnings;

my @names = @ARGV;
my $n = @names;

sub field {
  my ($k, $line) = @_;
  my @f;
  while ($line =~ /"((?:[^"]|"")*)"/g) { my $v = $1; $v =~ s/""/"/g; push @f, $v; }
  return $f[$k - 1] // '';
}
sub num { my ($t) = @_; return $t =~ /^\s*([+-]?\d+)/ ? $1 + 0 : 0; }

# One file: its tokens with the time offset that holds once each token is read.
sub parse_file {
  my ($path, $col, $skip_header) = @_;
  open my $h, '<', $path or die "$path: $!";
  <$h> if $skip_header;
  my (@tok, $remembered, $offset);
  ($remembered, $offset) = (0, 0);
  while (my $l = <$h>) {
    my $tag = substr($l, 0, 2);
    next unless $tag =~ /^(CH|DP|DS|DT|DW|SN|DX|EV|FE|FP|FS|PT|XE|XI|YI|YT)$/;
    $remembered = num(field(3, $l)) if $tag eq 'DW' || $tag eq 'SN';
    $offset = $remembered if $tag eq 'CH';
    push @tok, [$tag, $l, $offset];
  }
  my $i = 0;
  # The offset in force when a rule ends: the one after its lookahead was read.
  my $off = sub { return $i < @tok ? $tok[$i][2] : $tok[-1][2]; };
  my $peek = sub { return $i < @tok ? $tok[$i][0] : ''; };
  my $take = sub { my ($t) = @_; die "syntax\n" unless $peek->() eq $t; return $tok[$i++][1]; };
  my ($instructions, $scenario, $chs);
  $chs = sub { $i++ while $peek->() eq 'CH'; };
  my $elt = sub { my ($type, $label, $value) = @_; my @v = (undef) x $n; $v[$col] = $value;
                  return { type => $type, label => $label, values => \@v, kids => [[], [], []] }; };
  my $instruction = sub {
    my $t = $peek->();
    if ($t eq 'DP') { my $l = $take->('DP'); my @k = $instructions->('FP'); $take->('FP');
                      return { type => 4, label => field(1, $l), kids => [[], \@k, []] }; }
    if ($t eq 'DW') { my $l = $take->('DW'); my @k;
                      while ($peek->() eq 'EV' || $peek->() eq 'DX') {
                        my $e = $tok[$i][0]; my $el = $tok[$i++][1]; $chs->();
                        next unless $e eq 'EV';
                        my $lab = field(2, $el); $lab = field(1, $el) if $lab eq '?';
                        push @k, $elt->(1, $lab, num(field(3, $el)) + $off->());
                      }
                      return { type => 6, label => field(1, $l), kids => [[], \@k, []] }; }
    if ($t eq 'SN') { my $l = $take->('SN'); $chs->(); return $elt->(2, field(1, $l), num(field(4, $l)) + $off->()); }
    if ($t eq 'PT') { my $l = $take->('PT'); return $elt->(3, field(1, $l), field(3, $l)); }
    return undef;
  };
  $instructions = sub { my @r; while (defined(my $x = $instruction->())) { push @r, $x; } return @r; };
  $scenario = sub {
    my (@init, @body, @end);
    if ($peek->() eq 'XI') { $take->('XI'); @init = $instructions->(); $take->('YI'); }
    $take->('DS');
    while (1) { my $t = $peek->();
                if ($t eq 'XI' || $t eq 'DS') { push @body, $scenario->(); next; }
                my $x = $instruction->(); last unless defined $x; push @body, $x; }
    my $fs = $take->('FS');
    if ($peek->() eq 'DT') { $take->('DT'); @end = $instructions->(); $take->('YT'); }
    elsif ($peek->() eq 'XE') { $take->('XE'); @end = $instructions->(); $take->('FE'); }
    my $s = $elt->(5, field(1, $fs), field(2, $fs)); $s->{kids} = [\@init, \@body, \@end]; return $s;
  };
  my @top;
  my $ok = eval { push @top, $scenario->() while $i < @tok; 1 };
  return $ok ? \@top : [];
}

sub merge {
  my ($into, $from, $col) = @_;
  my $cur = 0;
  for my $e (@$from) {
    my $at = $cur;
    $at++ while $at < @$into && !($into->[$at]{type} == $e->{type} && $into->[$at]{label} eq $e->{label});
    if ($at == @$into) { my %c = (type => $e->{type}, label => $e->{label}, kids => [[], [], []]);
                         if ($e->{values}) { my @v = (undef) x $n; $c{values} = \@v; } push @$into, \%c; }
    $into->[$at]{values}[$col] = $e->{values}[$col] if $e->{values};
    merge($into->[$at]{kids}[$_], $e->{kids}[$_], $col) for 0 .. 2;
    $cur = $at + 1;
  }
}

my @merged;
for my $col (0 .. $#names) { merge(\@merged, parse_file($names[$col], $col, $col == 0), $col); }
my %verb = (1 => 'MESSAGE', 2 => 'SEND', 3 => 'PRINT', 5 => 'SCENARIO');
sub show {
  for my $e (@{$_[0]}) {
    if ($verb{$e->{type}}) {
      print join("\t", $verb{$e->{type}}, $e->{label}, map { defined $_ ? num($_) : '' } @{$e->{values}}), "\n";
    }
    show($_) for @{$e->{kids}};
  }
}
print join("\t", 'TYPE', 'LABEL', @names), "\n";
show(\@merged);
