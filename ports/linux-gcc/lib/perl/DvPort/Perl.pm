# Perl source text written by the port and by the tools that feed it: every
# literal goes through quote(), so that Perl reads back exactly the value
# that was written, whatever bytes it holds.
package DvPort::Perl;
use strict;
use warnings;
use Exporter qw(import);
our @EXPORT_OK = qw(quote quote_list assign);

# A single-quoted Perl literal of a text: a backslash and an apostrophe are
# the only characters with a meaning there, and both get a backslash. Perl
# reads a carriage return before a line end in its source as the line end
# alone, so a carriage return is written outside the apostrophes: '."\r".'.
sub quote {
  my ($text) = @_;
  $text = '' unless defined $text;
  $text =~ s/([\\'])/\\$1/g;
  $text =~ s/\r/'."\\r".'/g;
  return "'$text'";
}

# The items of a list statement between parentheses, each quoted, joined by
# the given separator (", " unless told).
sub quote_list {
  my ($items, $separator) = @_;
  $separator = ', ' unless defined $separator;
  return '(' . join($separator, map { quote($_) } @$items) . ')';
}

# One statement "$NAME=<literal>;" (a decimal integer is written as it is,
# anything else through quote()); names must be plain Perl names.
sub assign {
  my ($name, $value) = @_;
  die "not a Perl variable name: $name\n" unless $name =~ /\A[A-Za-z_]\w*\z/;
  return "\$$name=" . (defined $value && $value =~ /\A(?:0|-?[1-9][0-9]{0,17})\z/ ? $value : quote($value)) . ";\n";
}

1;
