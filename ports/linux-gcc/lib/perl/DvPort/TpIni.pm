# The settings file of a target port (tp.ini and the other *.ini files of a
# port directory): a resource file read with one entry a line, as the studio
# reads it. read_entries() gives the top-level entries with their types;
# read_strings() the string entries only, which are the ones a port uses.
package DvPort::TpIni;
use strict;
use warnings;
use Exporter qw(import);
our @EXPORT_OK = qw(read_entries read_strings parse_resource decode_string);

my %KEYWORD = map { $_ => 1 } qw(rgb true false QT_TRANSLATE_NOOP QT_TR_NOOP);

# The bytes of a string value with its "&#XX;" escapes turned back into
# bytes; an "&" that starts no escape is dropped with what the escape had
# read so far, as the resource reader does.
sub decode_string {
  my ($text) = @_;
  my $out = '';
  my $i = 0;
  my $n = length $text;
  while ($i < $n) {
    my $c = substr($text, $i, 1);
    if ($c ne '&') { $out .= $c; $i++; next; }
    # "&" then "#", two hexadecimal digits and an optional ";".
    if ($i + 1 >= $n) { last; }
    if (substr($text, $i + 1, 1) ne '#') { $i++; next; }
    my $d1 = $i + 2 < $n ? substr($text, $i + 2, 1) : '';
    if ($d1 !~ /\A[0-9A-Fa-f]\z/) { $out .= $d1; $i += 3; next; }
    my $d2 = $i + 3 < $n ? substr($text, $i + 3, 1) : '';
    if ($d2 !~ /\A[0-9A-Fa-f]\z/) { $out .= $d2; $i += 4; next; }
    $out .= chr hex "$d1$d2";
    $i += 4;
    $i++ if $i < $n && substr($text, $i, 1) eq ';';
  }
  return $out;
}

# Tokens of a resource text: [kind, text, line, column]; kinds are the
# punctuation itself, "str", "chr", "int", "flt" and "id". Lexical errors are
# reported through $error and the byte is skipped.
sub tokens {
  my ($text, $newline_mode, $error) = @_;
  my @tokens;
  my ($line, $col, $pending) = (1, 1, 0);
  pos($text) = 0;
  while (pos($text) < length $text) {
    my ($l, $c) = ($line, $col);
    if ($text =~ /\G[ \t]+/gc) { $col += length $&; next; }
    if ($text =~ /\G\r/gc) { next; }
    if ($text =~ /\G(?:#|\/\/)[^\n]*/gc) { $col += length $&; next; }
    if ($text =~ /\G\n/gc) {
      ($line, $col) = ($line + 1, 1);
      if ($newline_mode && $pending) { $pending = 0; push @tokens, [';', ';', $l, $c]; }
      next;
    }
    if ($text =~ /\G"([^"]*)"/gc) {
      # Newlines inside a string are not counted, as in the studio's reader.
      push @tokens, ['str', $1, $l, $c];
      $col += length $&;
      next;
    }
    if ($text =~ /\G'(?:&#([0-9A-Fa-f]{4}|[0-9A-Fa-f]{2});|([^\n]))'/gc) {
      push @tokens, ['chr', defined $1 ? chr hex $1 : $2, $l, $c];
      $col += length $&;
      next;
    }
    if ($text =~ /\G[+-]?(?:[0-9]*\.[0-9]*)/gc) { push @tokens, ['flt', $&, $l, $c]; $col += length $&; next; }
    if ($text =~ /\G[+-]?[0-9]*/gc && length $&) { push @tokens, ['int', $&, $l, $c]; $col += length $&; next; }
    if ($text =~ /\G[A-Za-z_][A-Za-z0-9_]*/gc) { push @tokens, ['id', $&, $l, $c]; $col += length $&; next; }
    if ($text =~ /\G[=(){};,]/gc) {
      $pending = 1 if $& eq '=';
      push @tokens, [$&, $&, $l, $c];
      $col++;
      next;
    }
    $text =~ /\G./gcs;
    $error->($l, $c, 'unexpected input character');
    $col++;
  }
  return \@tokens;
}

# Parses a resource text into its top-level entries: { tag, type, value,
# line } with the types Group, List, Char, Int, Float, String, RGB,
# Identifier and Boolean. Returns undef after a syntax error (reported
# through $error, once).
sub parse_resource {
  my ($text, $newline_mode, $error) = @_;
  my $tokens = tokens($text, $newline_mode, $error);
  my $i = 0;
  my $peek = sub { $i < @$tokens ? $tokens->[$i][0] : '' };
  my $is = sub { $i < @$tokens && $tokens->[$i][0] eq $_[0] };
  my $fail = sub {
    my ($l, $c) = $i < @$tokens ? @{$tokens->[$i]}[2, 3] : ($tokens->[-1] ? @{$tokens->[-1]}[2, 3] : (1, 1));
    die [$l, $c];
  };
  my $expect = sub { $fail->() unless $is->($_[0]); $i++ };
  my ($entries, $value);
  $value = sub {
    my $t = $tokens->[$i] // $fail->();
    my ($kind, $word) = @$t;
    if ($kind eq 'str') { $i++; return ['String', decode_string($word)]; }
    if ($kind eq 'chr') { $i++; return ['Char', $word]; }
    if ($kind eq 'int') { $i++; return ['Int', ($word =~ /\d/ ? 0 + $word : 0)]; }
    if ($kind eq 'flt') { $i++; return ['Float', ($word =~ /\d/ ? 0 + $word : 0)]; }
    if ($kind eq '(') {
      $i++;
      my @items;
      if ($is->(',')) { $i++; push @items, $value->(); }
      elsif (!$is->(')')) { push @items, $value->(); }
      while ($is->(',')) { $i++; push @items, $value->(); }
      $expect->(')');
      return ['List', \@items];
    }
    $fail->() unless $kind eq 'id';
    if ($word eq 'true' || $word eq 'false') { $i++; return ['Boolean', $word eq 'true' ? 1 : 0]; }
    if ($word eq 'rgb') {
      $i++;
      $expect->('(');
      my @rgb;
      for my $k (0 .. 2) {
        $expect->(',') if $k;
        $fail->() unless $is->('int');
        my $v = $tokens->[$i++][1];
        push @rgb, $v =~ /\d/ ? 0 + $v : 0;
      }
      $expect->(')');
      return ['RGB', [map { $_ > 255 ? 255 : $_ } @rgb]];
    }
    if ($word eq 'QT_TRANSLATE_NOOP' || $word eq 'QT_TR_NOOP') {
      $i++;
      $expect->('(');
      my @texts;
      $fail->() unless $is->('str');
      push @texts, $tokens->[$i++][1];
      my $most = $word eq 'QT_TR_NOOP' ? 2 : 3;
      while (@texts < $most && $is->(',')) {
        $i++;
        $fail->() unless $is->('str');
        push @texts, $tokens->[$i++][1];
      }
      $fail->() if $word eq 'QT_TRANSLATE_NOOP' && @texts < 2;
      $expect->(')');
      # Without a translator the value is the source text.
      return ['String', $word eq 'QT_TR_NOOP' ? $texts[0] : $texts[1]];
    }
    $i++;
    return ['Identifier', $word];
  };
  $entries = sub {
    my @list;
    while ($is->('id')) {
      my $t = $tokens->[$i++];
      my ($tag, $line) = ($t->[1], $t->[2]);
      if ($is->('{') || ($is->('=') && $i + 1 < @$tokens && $tokens->[$i + 1][0] eq '{')) {
        $i++ if $is->('=');
        $i++;
        my $children = $entries->();
        $expect->('}');
        $i++ if $is->(';');
        push @list, { tag => $tag, type => 'Group', value => $children, line => $line };
        next;
      }
      $expect->('=');
      my ($type, $v) = @{$value->()};
      $expect->(';');
      push @list, { tag => $tag, type => $type, value => $v, line => $line };
    }
    return \@list;
  };
  my $result = eval {
    my $list = $entries->();
    $fail->() if $i < @$tokens;
    $list;
  };
  if (!defined $result) {
    my $where = $@;
    die $where unless ref $where eq 'ARRAY';
    $error->(@$where, 'syntax error');
    return undef;
  }
  return $result;
}

# The top-level entries of a settings file read with one entry a line, or
# undef when it cannot be read or holds a syntax error; messages go to
# $report (file, line, column, text), standard error by default.
sub read_entries {
  my ($file, $report) = @_;
  $report //= sub { my ($f, $l, $c, $m) = @_; print STDERR "$f:$l:$c: $m\n"; };
  open my $fh, '<:raw', $file or return undef;
  my $text = do { local $/; <$fh> };
  close $fh;
  return parse_resource($text, 1, sub { $report->($file, @_) });
}

# The string entries of a settings file as a hash reference (a later entry
# replaces an earlier one of the same key); undef when the file cannot be
# read or holds a syntax error.
sub read_strings {
  my ($file, $report) = @_;
  my $entries = read_entries($file, $report) or return undef;
  return { map { $_->{tag} => $_->{value} } grep { $_->{type} eq 'String' } @$entries };
}

1;
