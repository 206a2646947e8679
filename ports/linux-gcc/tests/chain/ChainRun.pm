# A sample's component-testing node run for the chain cases: the scripts'
# console goes to a log, shown when the chain stops (the case then ends
# with status 1).
package ChainRun;
use strict;
use warnings;
use SampleRun;
use DvPort::Rod qw(read_rod);

# run_sample(\%node, work folder, project name, fault => ..., prepare => ...):
# the run and its report data read back.
sub run_sample {
  my ($node, $work, $project, %more) = @_;
  open my $log, '>', "$project.log" or die "$project.log: $!\n";
  my $run = SampleRun::run(%$node, studio => SampleRun::studio($ENV{DV_STAGE}, console => sub { print $log @_ }),
                           project => "$work/$project", %more);
  close $log;
  unless ($run->{ok}) {
    open my $in, '<', "$project.log" or die;
    print "the chain stopped:\n", <$in>;
    exit 1;
  }
  my ($rod) = $run->{studio}->files($run->{node}, 'ROD');
  return ($run, read_rod($rod));
}

1;
