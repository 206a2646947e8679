/* Violations in headers: reported unless the header was found in a system
   include directory (-STD_INCL= or an incl_std pragma). */
#pragma dravo incl_std = "sys dir", "nowhere"
#include "sysh.h"
#include <blank.h>
int f(int x) { return hs(x) + hb(x); }
