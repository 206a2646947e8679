#!/usr/bin/perl
# Writes every global declaration of C headers back as text in each mode,
# renamed, beside the original, and has gcc compile the lot: in the modes
# that keep the type (0 for variables and typedefs, 3 for prototypes) each
# copy must have the same type as its original.
# Usage: cana_oracle_gcc_text.pl DEVBIN HEADER...
use strict;
use warnings;
use File::Temp qw(tempdir);

my ($devbin, @headers) = @ARGV;
die "usage: cana_oracle_gcc_text.pl DEVBIN HEADER...\n" unless @headers;
my $dir = tempdir(CLEANUP => 1);
open my $b, '>', "$dir/builtins.h" or die;
print $b "typedef char *__builtin_va_list;\n";
close $b;
my $probe = "'$devbin/cana_probe' -modifier restrict";

sub texts {
  my ($mode, $suffix, $pre) = @_;
  my %text;
  for (`$probe text $mode $suffix '$dir/builtins.h' '$pre' 2>/dev/null`) {
    chomp;
    my ($name, $t) = split /\t/, $_, 2;
    $text{$name} = $t if defined $t && $t ne '' && $name !~ /__builtin/;
  }
  return %text;
}

my $failed = 0;
for my $header (@headers) {
  (my $base = $header) =~ s{.*/}{};
  my $pre = "$dir/$base.i";
  system("gcc -E -P -U__GNUC__ -x c '$header' > '$pre'") == 0 or die "gcc -E $header failed\n";
  my %kind;
  for (`$probe dump '$dir/builtins.h' '$pre' 2>/dev/null`) {
    $kind{$2} = $1 if /^(var|func|typedef) (\S+)/;
  }
  my %plain = texts(0, '__m0', $pre);
  my %prototype = texts(3, '__m3', $pre);
  my @checks;
  my $c = "#define _in\n#define _inout\n#include \"$pre\"\n";
  for my $name (sort keys %kind) {
    my $mode = $kind{$name} eq 'func' ? 3 : 0;
    my $text = ($mode == 3 ? $prototype{$name} : $plain{$name}) // next;
    next if $kind{$name} eq 'func' ? $text !~ /__m3/ : $text !~ /__m0/;
    $c .= "$text\n";
    # A body written out again makes a new anonymous type: only compiled.
    next if $text =~ /\b(struct|union|enum)\s*\{/;
    my $copy = "$name\__m$mode";
    my ($x, $y) = $kind{$name} eq 'typedef' ? ($name, $copy) : ("__typeof__($name)", "__typeof__($copy)");
    push @checks, "_Static_assert(__builtin_types_compatible_p($x, $y), \"$name\");";
  }
  # The modes that change the type only have to compile (as declarations,
  # so that pointed-to types need not be complete).
  for my $mode (1, 4, 7) {
    my %t = texts($mode, "__m$mode", $pre);
    for my $name (sort keys %t) {
      next unless $kind{$name} && $kind{$name} ne 'typedef' && $t{$name} =~ /__m$mode/;
      (my $decl = $t{$name}) =~ s/\s*=.*;$/;/s;
      $c .= ($kind{$name} eq 'var' ? "extern " : "") . "$decl\n";
    }
  }
  $c .= "$_\n" for @checks;
  open my $out, '>', "$dir/$base.check.c" or die;
  print $out $c;
  close $out;
  my $log = `gcc -std=gnu11 -fsyntax-only -w '$dir/$base.check.c' 2>&1`;
  if ($? != 0) {
    $failed++;
    print "FAILED: $header\n$log";
  } else {
    printf "ok: %s (%d declarations, %d with the same type)\n", $header, scalar keys %kind, scalar @checks;
  }
}
exit($failed ? 1 : 0);
