#!/usr/bin/perl
# samples/queue with a crash planted in queue_pop: the test program dies in
# the middle of POP/BY_PRIORITY. The node's scripts still complete (status
# 0, so that the studio registers the report), and the report holds the
# verdicts of the tests run before the stop and names the test it stopped in.
use strict;
use warnings;
use Cwd qw(getcwd);
use lib "$ENV{DV_SOURCE_DIR}/build-aux/studio", "$ENV{DV_SOURCE_DIR}/ports/linux-gcc/lib/perl";
use SampleRun;
use DvPort::Rod qw(read_rod);

$ENV{DRAVO_SUPPRESS_COPYRIGHT} = 1;
my $console = '';
my $run = SampleRun::run(
  studio => SampleRun::studio($ENV{DV_STAGE}, console => sub { $console .= join '', @_ }),
  sample => "$ENV{DV_SOURCE_DIR}/samples/queue", project => getcwd() . '/project', name => 'queue',
  script => 'queue.ptu', sources => ['queue.c'],
  settings => { sourceLanguage => 'C', executionFlag => 0x3F | 0x200, intdir => 'obj', outdir => 'reports' },
  fault => { file => 'queue.c', from => '*out = q->slots[slot];',
             to => '*out = q->slots[slot]; if (q->count == 1) { out = 0; out->id = 0; }' });
print $run->{ok} ? "every script completed\n" : "the chain stopped:\n$console";
my ($rod) = $run->{studio}->files($run->{node}, 'ROD');
exit 1 unless $rod;
my $report = read_rod($rod);
print "$_->{service}/$_->{test}: $_->{verdict}\n" for @{$report->{tests}};
print "stopped in: ", $report->{stopped} // 'nothing', "\n";
print "the console says so\n" if $console =~ /warning: the test program stopped in test BY_PRIORITY POP/;
