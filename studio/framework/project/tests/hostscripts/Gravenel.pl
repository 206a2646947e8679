# Fake Gravenel.pl of the node host's cases: Perl reads the environment
# file of the system-testing node, and the deployment and rendezvous lists
# it holds are printed entry by entry, each value between < and >.
use strict;
use warnings;
$| = 1;
my ($envfile) = @ARGV;
our ($STAGE, $DVS_POSTPRO_ONLY, @VT_DEP_CONF, @VT_RDV_CONF, @RIO_LIST, @TDC_LIST);
do $envfile or die "cannot load $envfile: ", ($@ || $!), "\n";
sub show { join ' ', map { ref $_ ? '[' . show(@$_) . ']' : "<$_>" } @_ }
print "Gravenel: STAGE=$STAGE\n";
print "  VT_DEP_CONF $_\n" for map { show($_) } @VT_DEP_CONF;
print "  VT_RDV_CONF $_\n" for map { show($_) } @VT_RDV_CONF;
print "  no VT_RDV_CONF\n" unless grep { /^\@VT_RDV_CONF=/ } do { open my $f, '<', $envfile; <$f> };
print "  RIO_LIST ", show(@RIO_LIST), "\n  TDC_LIST ", show(@TDC_LIST), "\n" if $DVS_POSTPRO_ONLY;
exit 0;
