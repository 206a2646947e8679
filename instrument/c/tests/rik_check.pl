#!/usr/bin/perl
# Checks the annotated-structure sections of coverage descriptions.
#
# In every section: the item markers (NODE, BRANCH, DECISION, POPUP, JUMP)
# nest, each closed in the reverse order of opening; the layout markers
# alternate as they must (ALT, then -ALT, then /ALT; COMMENT, then /COMMENT);
# every "@" of a text is doubled, so that the markup parses to its end
# marker. In a section that shows its source, the text outside the markers,
# the input parts of alternatives left out, is the source file itself
# (blanks aside, and the placeholder of hidden branches).
#
#   rik_check.pl FILE.fdc...        prints the problems, status 1 when any
use strict;
use warnings;

my @problems;
my $sections = 0;

sub problem { push @problems, "$_[0]: $_[1]"; }

sub slurp {
  my ($file) = @_;
  open my $in, '<', $file or return undef;
  local $/;
  return <$in>;
}

# Checks one section (from "@RIK" to "@/NODE /RIK@") and returns the shown text.
sub check_section {
  my ($where, $text) = @_;
  my @items;              # open item markers
  my $alt = 0;            # 0 none, 1 source part, 2 input part
  my $comment = 0;
  my $popup_list = 0;     # inside the element list of a popup
  my $shown = '';
  my $pos = 0;
  my $len = length $text;
  my $ended = 0;
  while ($pos < $len) {
    my $at = index($text, '@', $pos);
    my $plain = substr($text, $pos, ($at < 0 ? $len : $at) - $pos);
    $shown .= $plain if !$popup_list && $alt != 2;
    last if $at < 0;
    if (substr($text, $at + 1, 1) eq '@') {
      $shown .= '@' if !$popup_list && $alt != 2;
      $pos = $at + 2;
      next;
    }
    my $close = index($text, '@', $at + 1);
    if ($close < 0) { problem($where, "a marker is not closed at offset $at"); last; }
    my $marker = substr($text, $at + 1, $close - $at - 1);
    $pos = $close + 1;
    if ($marker =~ /^-POPUP BITCOND=\(/) {
      # Its fields are texts between "@": the marker ends with ") /POPUP@".
      my $end = index($text, ') /POPUP@', $at);
      if ($end < 0) { problem($where, 'a compound-condition popup does not end'); last; }
      $pos = $end + length(') /POPUP@');
      my $top = pop @items;
      problem($where, "compound-condition popup closes " . ($top // 'nothing')) unless ($top // '') eq 'POPUP';
      next;
    }
    if ($marker =~ /^RIK\b/) {
      push @items, 'RIK' if $marker =~ /NODE TYPE=FILE/;
      problem($where, 'the header has no file node') unless $marker =~ /NODE TYPE=FILE/;
      next;
    }
    if ($marker eq '/NODE /RIK') {
      my $top = pop @items;
      problem($where, 'the end marker closes ' . ($top // 'nothing')) unless ($top // '') eq 'RIK';
      problem($where, "items left open at the end: @items") if @items;
      problem($where, 'an alternative is left open at the end') if $alt;
      problem($where, 'a comment is left open at the end') if $comment;
      $ended = 1;
      last;
    }
    if ($marker eq 'ALT') {
      problem($where, "alternative opened in an alternative") if $alt;
      $alt = 1;
    } elsif ($marker eq '-ALT') {
      problem($where, "-ALT outside the source part of an alternative") unless $alt == 1;
      $alt = 2;
    } elsif ($marker eq '/ALT') {
      problem($where, "/ALT outside the input part of an alternative") unless $alt == 2;
      $alt = 0;
    } elsif ($marker eq 'COMMENT') {
      problem($where, 'comment opened in a comment') if $comment;
      $comment = 1;
    } elsif ($marker eq '/COMMENT') {
      problem($where, '/COMMENT outside a comment') unless $comment;
      $comment = 0;
    } elsif ($marker eq '/COMMENT ALT') {
      problem($where, '/COMMENT ALT outside a comment') unless $comment;
      problem($where, 'alternative opened in an alternative') if $alt;
      ($comment, $alt) = (0, 1);
    } elsif ($marker =~ /^(LINK|SHORTCUT|BRANCH UNREACHABLE|BRANCH START)\b/) {
      # No closing marker.
    } elsif ($marker =~ /^(NODE|BRANCH|DECISION|POPUP|JUMP)\b/) {
      push @items, $1;
    } elsif ($marker eq '-POPUP') {
      problem($where, '-POPUP outside a popup') unless @items && $items[-1] eq 'POPUP';
      $popup_list = 1;
    } elsif ($marker =~ m{^/(NODE|BRANCH|DECISION|POPUP|JUMP)$}) {
      my $top = pop @items;
      problem($where, "/$1 closes " . ($top // 'nothing')) unless ($top // '') eq $1;
      $popup_list = 0 if $1 eq 'POPUP';
    } else {
      problem($where, "unknown marker '$marker'");
    }
  }
  problem($where, 'the section does not end with @/NODE /RIK@') unless $ended;
  return $shown;
}

for my $file (@ARGV) {
  my $data = slurp($file);
  if (!defined $data) { problem($file, 'cannot read'); next; }
  while ($data =~ /\n(\@RIK\n.*?\@\/NODE \/RIK\@)\n/gs) {
    my $section = $1;
    $sections++;
    my ($src) = $section =~ /^  SRC="(.*)"$/m;
    my ($dir) = $section =~ /^  DIR="(.*)"$/m;
    my $where = "$file ($src)";
    my $shown = check_section($where, $section);
    next if $section =~ /This document presents all functions and branches per source line/;
    s/\@\@/\@/g for $src, $dir;
    my $source = slurp($dir =~ m{/$} ? "$dir$src" : "$dir/$src");
    if (!defined $source) { problem($where, 'source not found'); next; }
    # The header up to the end of the file node, the placeholders of hidden branches.
    $shown =~ s/\A.*?NODE TYPE=FILE NAME="[^"]*"[^@]*//s;
    s/\s+//g for $shown, $source;
    $shown =~ s{/\*Hiddenbranches\*/|Hiddenbranches|/\*EndofpreviousCoveragebranches\*/}{}g;
    if ($shown ne $source) {
      my $i = 0;
      $i++ while $i < length($shown) && $i < length($source) && substr($shown, $i, 1) eq substr($source, $i, 1);
      problem($where, "shown text leaves the source at character $i: '" . substr($shown, $i, 40)
                      . "' for '" . substr($source, $i, 40) . "'");
    }
  }
}

if (@problems) {
  print "FAILED\n", map { "  $_\n" } @problems[0 .. ($#problems < 30 ? $#problems : 29)];
  exit 1;
}
print "ok: $sections sections\n";
exit 0;
