// The phases after the check. Their writers are not built yet: a run that
// passes the check ends here, cleanly, without outputs.
#include "scripts/object/phases.h"

int stat_generate(FiNode*) { return 0; }

int exp_expand(FiNode*) { return 0; }

int exp_generate(FiNode*) { return 0; }
