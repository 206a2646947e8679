# Runs the heating sample as the demo does and lists what the report
# document holds: its nodes by type and state, its parse by xmllint and by
# the report library.
use strict;
use warnings;
use Cwd qw(getcwd);
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl";
use SampleRun;

$ENV{DRAVO_SUPPRESS_COPYRIGHT} = 1;
my %settings = (sourceLanguage => 'C', executionFlag => 0x3F, intdir => 'obj', outdir => 'reports');
my $run = SampleRun::run(sample => "$ENV{DV_SOURCE_DIR}/samples/heating", name => 'heating',
                         script => 'heating.ptu', sources => ['heating.c'], settings => \%settings,
                         studio => SampleRun::studio($ENV{DV_STAGE}, console => sub { }),
                         project => getcwd() . '/heating');
die "the chain stopped\n" unless $run->{ok};
my @xrd = $run->{studio}->files($run->{node}, 'XRD');
my ($rod) = $run->{studio}->files($run->{node}, 'ROD');
print "registered: ", join(' ', map { s{.*/}{}r } @xrd), "\n";
die "no report document\n" unless @xrd == 1;
print "xmllint parser errors: ", scalar(grep { /parser error/ } `xmllint --noout '$xrd[0]' 2>&1`), "\n";
my @outline = `xrd-outline '$xrd[0]'`;
print "xrd-outline status ", $? >> 8, "\n";
my %count;
for (@outline) {
  $count{"$1 $2"}++ if /^\s*node ([^|]*)\|[^|]*\|([^|]*)\|/;
}
print "$_: $count{$_}\n" for sort keys %count;
print grep { /^documents|^  row [^:]*: (Passed|Failed|Total)\|/ } @outline;
# The tests of the report data, one node each.
open my $fh, '<', $rod or die;
print "tests in the report data: ", scalar(grep { /^NT / } <$fh>), "\n";
