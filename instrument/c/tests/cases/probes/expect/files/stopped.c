
#define DVL_C_INSTRUMENTOR

#define USE_DVC 1

#define DVC_INFORMATION 0

#include "@WORK@/port/lib/TP.h"

#define _DVC_INIT_CONST_COMPOUND_STUFF

_DVC_DECLARE_PROC(1,2)
_DVC_DECLARE_BLOC(1,2)
_DVC_DECLARE(1,0x3964294AUL,0x3F02564EUL,2,_DVC_TAB_PROC(1),0,0,2,_DVC_TAB_BLOC(1),0,0)

# 1 "s.c"
int f(int x)
{_DVC_LINK(1);{_DVC_PROC(1,1);{_DVC_BLOC(1,1);{
  if (x)
    {_DVC_BLOC(1,0);x++;}
#pragma dravo stop_instr
  if (x > 2)
    x--;
#pragma dravo start_instr
  {_DVC_PROC(1,0);return x;}
}}}}
#pragma dravo stop_instr
int g(void) { return 1; }
#pragma dravo start_instr
