# The report data (.rod) of a component test read back: the verdict of every
# test and check, and the totals of the global conclusion.
package DvPort::Rod;
use strict;
use warnings;
use Exporter qw(import);
our @EXPORT_OK = qw(read_rod failed_checks);

# { tests => [ { service, test, verdict, checks => [ { name, expected,
# obtained, verdict } ] } ], totals => { executed, empty, correct,
# incorrect }, stopped => "test service" of a program stop or undef }.
# Verdicts are the report's words (CORRECT, INCORRECT ...). Dies when the
# file cannot be read.
sub read_rod {
  my ($file) = @_;
  open my $fh, '<', $file or die "cannot read $file: $!\n";
  my %rod = (tests => [], totals => {});
  my ($service, $test, $check, $part) = ('', undef, undef, 'body');
  while (my $line = <$fh>) {
    chomp $line;
    my ($code, $value) = $line =~ /\A([A-Z][A-Z0-9]) ?(.*)\z/ or next;
    if ($code eq 'DB') { $part = 'services'; next; }
    if ($code eq 'BG') { $part = 'global'; next; }
    if ($code eq 'AS') { $rod{stopped} = $value; next; }
    if ($part eq 'global') {
      my %total = (TE => 'executed', TV => 'empty', TC => 'correct', TI => 'incorrect');
      $rod{totals}{$total{$code}} = $value if $total{$code};
      next;
    }
    next unless $part eq 'body';
    if ($code eq 'NS') { $service = $value; next; }
    if ($code eq 'NT') {
      $test = { service => $service, test => $value, verdict => '', checks => [] };
      push @{$rod{tests}}, $test;
      $check = undef;
      next;
    }
    next unless $test;
    if ($code eq 'RT') { $test->{verdict} = $value; next; }
    # The lines of a stub's call count belong to no check of the test.
    if ($code eq 'MN') { $check = undef; next; }
    if ($code eq 'NV' || $code eq 'MP') {
      $check = { name => $value, expected => '', obtained => '', verdict => '' };
      push @{$test->{checks}}, $check;
      next;
    }
    next unless $check;
    $check->{expected} = $value if $code eq 'VA';
    $check->{obtained} = $value if $code eq 'V1';
    $check->{verdict} = $value if $code eq 'RV';
  }
  close $fh;
  return \%rod;
}

# The checks that failed, as "SERVICE/TEST/check" in report order.
sub failed_checks {
  my ($rod) = @_;
  my @failed;
  for my $t (@{$rod->{tests}}) {
    push @failed, map { "$t->{service}/$t->{test}/$_->{name}" } grep { $_->{verdict} eq 'INCORRECT' } @{$t->{checks}};
  }
  return @failed;
}

1;
