/* Runtime header of the linux-gcc port: the one file a generated test
   harness includes. It brings in the side of the runtime that matches the
   language the harness is compiled as. */
#ifndef DVRUN_TP_H
#define DVRUN_TP_H

#include "dvrun_rio.h"

#ifdef __cplusplus
#include "dvrun_cpp.h"
#else
#include "dvrun_c.h"
#endif

#endif
