# 1 "n.c"
int before;
#pragma dravo nothingbefore

#define DVL_C_INSTRUMENTOR

#define USE_DVC 1

#define DVC_INFORMATION 0

#include "@WORK@/port/lib/TP.h"

#define _DVC_INIT_CONST_COMPOUND_STUFF

_DVC_DECLARE_PROC(1,1)
_DVC_DECLARE(1,0x2464294AUL,0x48620957UL,1,_DVC_TAB_PROC(1),0,0,0,0,0,0)

int f(void) {_DVC_LINK(1);{_DVC_PROC(1,0);{ return before; }}}
