
#define DVL_C_INSTRUMENTOR

#define USE_DVC 1

#define DVC_INFORMATION 0

#include "@WORK@/port/lib/TP.h"

#define _DVC_INIT_CONST_COMPOUND_STUFF

_DVC_DECLARE_PROC(1,1)
_DVC_DECLARE(1,0x3A64294AUL,0x4D62095FUL,1,_DVC_TAB_PROC(1),0,0,0,0,0,0)

# 1 "p.c"
void record(int);
void f(void)
{_DVC_LINK(1);{_DVC_PROC(1,0);{
/*#pragma dravo dvc_insert*/ record(/*@RELFLINE*/1);
#pragma dravo dvt_insert record(0);
}}}
