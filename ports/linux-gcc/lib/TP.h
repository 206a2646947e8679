/* Runtime header of the linux-gcc port. Two kinds of file include it:
   - a file written by the C instrumentor, which defines DVL_C_INSTRUMENTOR
     and the USE_DV* switches of the probes it holds, and gets the probe
     side of the runtime;
   - a generated test harness, which gets the side of the runtime that
     matches the language it is compiled as;
   - a generated virtual tester of a system test, which defines USE_DVS;
   - an object-test harness, which defines USE_DVO.
   An instrumented harness includes it once for each. */

#if defined(DVL_C_INSTRUMENTOR) && !defined(DVRUN_TP_PROBES)
#define DVRUN_TP_PROBES

#if defined(USE_DVC)
#include "dvcov.h"
#endif
#if defined(USE_DVT) || defined(USE_DVP) || defined(USE_DVQ) || defined(USE_DVC)
#include "dvtrace.h"
#endif

#elif defined(USE_DVS)
/* A generated virtual tester of a system test (see SYSTEM-TEST.md). */
#ifndef DVRUN_TP_DVS
#define DVRUN_TP_DVS
#ifdef __cplusplus
#include "dvsrun_cpp.h"
#else
#include "dvsrun_c.h"
#endif
#endif

#elif defined(USE_DVO)

/* An object-test harness (dvoprepro) gets the object-test side. */
#include "dvrun_obj.h"

#elif !defined(DVRUN_TP_H)
#define DVRUN_TP_H

#include "dvrun_rio.h"

#ifdef __cplusplus
#include "dvrun_cpp.h"
#else
#include "dvrun_c.h"
#endif

#endif
