#include "a.h"
#include "a.h"
/* MYVERS "v3" */
/* MYVERS "v4" */
