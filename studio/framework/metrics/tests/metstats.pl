#!/usr/bin/perl
# The statistics of the metrics model, computed the plain way: for every
# element (the root, each file, each item) and every metric X carried by at
# least one element below it, the sum, count, mean, maximum (from 0) and
# standard deviation over all the elements below it that carry X.
# Usage: metstats.pl FILE.met...   Prints "PATH KEY SUM COUNT MEAN MAX STD",
# PATH being the element's child indexes from the root ("r", "r.0", "r.0.3").
use strict;
use warnings;

my @root = ({ path => 'r', own => {}, kids => [] });
my %seen;
for my $file (@ARGV) {
  next if $seen{$file}++;
  open(my $fh, '<', $file) or next;
  local $/;
  my $text = <$fh>;
  my @stack = ($root[0]);
  my $in_metrics = 0;
  while ($text =~ m{<(/?)([A-Za-z_0-9]+)([^>]*?)(/?)>}g) {
    my ($close, $tag, $attrs, $empty) = ($1, $2, $3, $4);
    if ($tag eq 'METRICS') { $in_metrics = !$close; next; }
    if ($tag eq 'METRIC') {
      my ($k) = $attrs =~ /Key="([^"]*)"/;
      my ($v) = $attrs =~ /Value="([^"]*)"/;
      $stack[-1]{own}{$k} = $v + 0 if $in_metrics;
      next;
    }
    next if $tag eq 'ITEMS' || $tag eq 'OUTPUT';
    if ($close) { pop @stack; next; }
    my $parent = $stack[-1];
    my $node = { path => $parent->{path} . '.' . scalar(@{ $parent->{kids} }), own => {}, kids => [] };
    push @{ $parent->{kids} }, $node;
    push @stack, $node unless $empty;
  }
}

sub below {
  my ($node, $key) = @_;
  my @values;
  for my $kid (@{ $node->{kids} }) {
    push @values, $kid->{own}{$key} if exists $kid->{own}{$key};
    push @values, below($kid, $key);
  }
  return @values;
}

sub keys_below {
  my ($node, $keys) = @_;
  for my $kid (@{ $node->{kids} }) {
    $keys->{$_} = 1 for keys %{ $kid->{own} };
    keys_below($kid, $keys);
  }
}

sub report {
  my ($node) = @_;
  my %keys;
  keys_below($node, \%keys);
  for my $key (sort keys %keys) {
    my @v = below($node, $key);
    my ($sum, $max) = (0, 0);
    for (@v) { $sum += $_; $max = $_ if $_ > $max; }
    my $mean = @v ? $sum / @v : 0;
    my $sq = 0;
    $sq += ($mean - $_) ** 2 for @v;
    my $std = @v ? sqrt($sq / @v) : $sq;
    printf "%s %s %.6g %d %.6g %.6g %.6g\n", $node->{path}, $key, $sum, scalar(@v), $mean, $max, $std;
  }
  report($_) for @{ $node->{kids} };
}

report($root[0]);
