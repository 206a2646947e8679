# Fake PreproTagGravenel.pl of the node host's cases: tags the system-test
# script with the real script compiler (dvspreproCPP -SPVGEN), which writes
# the scenario description (.spg) in the node's directory.
use strict;
use warnings;
$| = 1;
my ($envfile) = @ARGV;
our ($FILENAME, $BINDIR, $DRAVOHOME, @DVS_INTERFACE_FILES);
do $envfile or die "cannot load $envfile: ", ($@ || $!), "\n";
$ENV{KOLVANEDIR} = $DRAVOHOME if $DRAVOHOME;
my @interfaces = @DVS_INTERFACE_FILES ? @DVS_INTERFACE_FILES : ('iface.h');
print "PreproTagGravenel: tagging ", (split m{/}, $FILENAME)[-1], "\n";
exit(system("$BINDIR/dvspreproCPP", $FILENAME, join(',', @interfaces), 'tagged', '-SPVGEN', '-NOLOG') == 0 ? 0 : 1);
