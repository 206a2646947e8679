#!/usr/bin/perl
# End to end on samples/stock: the component-testing node of a CSQL script
# runs as the studio runs it, with code coverage, in a project folder whose
# base shop.db the user filled before. Prints the verdict of every test and
# of every table check from the report data, the base after the run, then
# the checks that fail with one wrong expected row and with the sample's
# planted fault. Exits 1 when the chain stops, when the base is not as it
# was before the run, or when a fault is not caught by exactly its checks.
use strict;
use warnings;
use Cwd qw(getcwd);
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl",
  "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/tests/chain";
use SampleRun;
use ChainRun;
use DvPort::Rod qw(failed_checks);

my $sample = "$ENV{DV_SOURCE_DIR}/samples/stock";
my $work = getcwd();
$ENV{DRAVO_SUPPRESS_COPYRIGHT} = 1;
my @failures;

my %node = (sample => $sample, name => 'stock', script => 'stock.ptu', sources => ['stock.c'],
            settings => { sourceLanguage => 'C', executionFlag => 0x3F | 0x200, intdir => 'obj',
                          outdir => 'reports', dvc_instr_functions => 2, dvc_instr_blocks => 3,
                          moreoptions => 1, preparationOptions => '-LANGUAGE=CSQL',
                          additionnalObjects => '-lsqlite3' });

# The user's base before the test: the tables of schema.sql and rows of
# their own, which the test must leave as they were.
my $before = "INSERT INTO items VALUES (7, 'hammer', 2, 9.5); INSERT INTO orders VALUES (7, 1);";
sub sql {
  my ($base, $text) = @_;
  open my $pipe, '-|', 'sqlite3', $base, $text or die "cannot run sqlite3: $!\n";
  my @out = <$pipe>;
  close $pipe or die "sqlite3 $base failed\n";
  return join '', @out;
}
sub prepare {
  my ($project) = @_;
  sql("$project/shop.db", ".read $project/schema.sql");
  sql("$project/shop.db", $before);
}

sub run_sample {
  my ($project, $fault) = @_;
  my (undef, $rod) = ChainRun::run_sample(\%node, $work, $project, fault => $fault, prepare => \&prepare);
  return $rod;
}

my $rod = run_sample('sample');
for my $t (@{$rod->{tests}}) {
  my @tables = grep { $_->{obtained} =~ /TABLE/ } @{$t->{checks}};
  print "$t->{service}/$t->{test}: $t->{verdict}", map({ "  $_->{name}: $_->{verdict}" } @tables), "\n";
}
my $t = $rod->{totals};
print "tests: $t->{correct} correct, $t->{incorrect} incorrect, $t->{empty} empty\n";
print "failed checks: ", join(' ', failed_checks($rod)), "\n";
my $after = sql("$work/sample/shop.db", 'SELECT * FROM items; SELECT * FROM orders;');
print "the base after the run:\n$after";
push @failures, "the base was not restored" unless $after eq "7|hammer|2|9.5\n7|1\n";

# One wrong expected row: exactly the check of that table fails.
my $wrong = { file => 'items_shipped.exp', from => "2\tbolt\t1\t0.2", to => "2\tbolt\t2\t0.2",
              fails => [qw(SHIP/ENOUGH/items SHIP/ENOUGH/items[2].qty)] };
# The sample's planted fault: exactly its checks fail.
for my $fault ($wrong, SampleRun::read_fault($sample)) {
  my @failed = failed_checks(run_sample('planted', $fault));
  print "$fault->{file}: @failed\n";
  push @failures, "$fault->{file} should fail @{$fault->{fails}}" unless "@failed" eq "@{$fault->{fails}}";
}

if (@failures) {
  print "FAILED: $_\n" for @failures;
  exit 1;
}
exit 0;
