/* What the event-API companion files of a C system test (fctri_c, fctfc_c)
   include first: the C library headers their read functions use. C89. */
#ifndef CCST_H
#define CCST_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#endif
