/* The tested file's directives: definitions restated before the includes
   that follow them, an include in a comment that is not one:
#include "inc/slow.h"
   conditions read with the definitions met so far. */
#define LEVEL 2
#define TRACE
#include "config.h"
#if MODE == 1 && LEVEL > 1
#include "inc/fast.h"
#elif defined(TRACE)
#include "inc/slow.h"
#else
#include "missing.h"
#endif
#ifdef TRACE
#undef TRACE
#endif
#if defined TRACE
#include "missing.h"
#endif
#ifndef TRACE
#include "inc/table.h"
#endif
#include "inc/used.h"

int table[4];

int step(int v)
{
  return fast_path(v) + used_function(v) + table[0] + LEVEL;
}
