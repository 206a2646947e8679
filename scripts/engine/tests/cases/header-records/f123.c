#include "f.h"
/* VERS "4.2b" */
