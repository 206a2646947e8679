# Fake Source.pl of the node host's cases (see fakestep.pl).
use FindBin;
require "$FindBin::Bin/fakestep.pl";
fake_step('Source');
