int in_b;
#include "c.h"
int in_b_again;
