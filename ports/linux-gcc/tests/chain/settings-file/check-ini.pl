#!/usr/bin/perl
# The reader of the port's settings file (tp.ini) against the resource-file
# syntax: a table of texts and what they give, in both newline modes; then
# the port's own tp.ini, and a broken one refused by the runtime build.
use strict;
use warnings;
use JSON::PP;
use lib "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl";
use DvPort::TpIni qw(parse_resource read_strings);

my @failures;
my $json = JSON::PP->new->canonical;
# Text, newline mode, the entries as "tag:type:value" (undef after a syntax
# error), and the messages.
my @table = (
  ["x = -;", 0, ['x:Int:0'], []],
  ["x = .;", 0, ['x:Float:0'], []],
  # Character escapes are hexadecimal, as the writer makes them.
  ["x = 'a'; y = '&#29;'; z = '&#00E9;';", 0, ['x:Char:a', 'y:Char:)', "z:Char:\x{e9}"], []],
  ["x = '&#4;';", 0, undef, ['1:5: unexpected input character', '1:6: unexpected input character', 'syntax error']],
  ["x = ( , 1 );", 0, ['x:List:[1]'], []],
  ["x = ( 1, );", 0, undef, ['syntax error']],
  ["x = 1;;", 0, undef, ['syntax error']],
  ["a { b = 1; }", 0, ['a:Group:[b]'], []],
  ["a = { b = 1; };", 0, ['a:Group:[b]'], []],
  ["true = 1;", 0, ['true:Int:1'], []],
  ["c = rgb( 300, 300, 0 );", 0, ['c:RGB:[255,255,0]'], []],
  # A backslash escapes nothing: the string ends at the second quote.
  ["s = \"a \\\" b\";", 0, undef, ['1:12: unexpected input character', 'syntax error']],
  ["s = \"x&#22;y&#0A;&amp;z\"; // comment \"q\"", 0, ["s:String:x\"y\namp;z"], []],
  ["t = QT_TR_NOOP(\"Name\");", 0, ['t:String:Name'], []],
  ["NAME = value\n", 1, ['NAME:Identifier:value'], []],
  ["NAME = value;\n", 1, undef, ['syntax error']],
  ["A = \"x\" # comment\nB = \"y # not one\"\n\nC = 3\n", 1, ['A:String:x', 'B:String:y # not one', 'C:Int:3'], []],
  ["G {\nA = \"x\"\n}\n", 1, ['G:Group:[A]'], []],
  ["# only a comment\n\n", 1, [], []],
);
for my $row (@table) {
  my ($text, $mode, $want, $want_messages) = @$row;
  my @messages;
  my $entries = parse_resource($text, $mode, sub { my ($l, $c, $m) = @_; push @messages, $m eq 'syntax error' ? $m : "$l:$c: $m" });
  my $got = defined $entries ? [map { show($_) } @$entries] : undef;
  my $case = $json->encode([$text, $mode]);
  push @failures, "$case gives " . $json->encode($got) . ", expected " . $json->encode($want)
    unless $json->encode($got) eq $json->encode($want);
  push @failures, "$case reports " . $json->encode(\@messages)
    unless $json->encode(\@messages) eq $json->encode($want_messages);
}

sub show {
  my ($e) = @_;
  my $v = $e->{value};
  $v = '[' . join(',', map { ref $_ eq 'HASH' ? $_->{tag} : ref $_ eq 'ARRAY' ? $_->[1] : $_ } @$v) . ']' if ref $v;
  return "$e->{tag}:$e->{type}:$v";
}

# The port's settings file: every entry a string, the keys the scripts read.
my $port = "$ENV{DV_STAGE}/targets/linux-gcc";
my $ini = read_strings("$port/tp.ini", sub { push @failures, "tp.ini: @_" }) // {};
for my $key (qw(NAME LANGUAGE OBJEXT CC CXX TDP_CC TDP_CFLAGS TDP_PARTIAL_LINK)) {
  push @failures, "tp.ini has no $key" unless defined $ini->{$key} && $ini->{$key} ne '';
}

# A port whose tp.ini is broken: the runtime build refuses it with a message.
system('cp', '-R', $port, 'broken') == 0 or die;
open my $fh, '>>', 'broken/tp.ini' or die;
print $fh "TDP_CC = \"gcc\";\n";
close $fh;
open $fh, '>', 'env_dravocc.pl' or die;
print $fh "\$INIFILE='tp.ini';\n\$OBJEXT='o';\n\$DVCMODE=1;\n1;\n";
close $fh;
my $out = `DVLTGT=broken DRAVOOBJ=. perl broken/TDPBatchCC.pl env_dravocc.pl 2>&1`;
push @failures, "a broken tp.ini: status " . ($? >> 8) . ", output: $out"
  unless $? >> 8 == 1 && $out =~ /syntax error/ && $out =~ /cannot read the settings of broken\/tp\.ini/ && !-e 'TP.o';

if (@failures) {
  print "FAILED: $_\n" for @failures;
  exit 1;
}
print "ok\n";
