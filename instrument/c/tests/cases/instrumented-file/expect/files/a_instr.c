/* Ostrand Halcyra Kolvane C Instrumentor 7.0.0.1.031.001 */
/* Build Number: 031.001 */
/* Copyright Ostrand Halcyra 2007 */
/*   Date : 20-Feb-07 12:00 */
/*     OS : ms-dos */

#define DVL_C_INSTRUMENTOR

#define USE_DVC 1

#define DVC_INFORMATION 0

#include "@WORK@/port/lib/TP.h"

#define _DVC_INIT_CONST_COMPOUND_STUFF

_DVC_DECLARE_PROC(1,1)
_DVC_DECLARE_BLOC(1,1)
_DVC_DECLARE(1,0x2B64294AUL,0x663D396BUL,1,_DVC_TAB_PROC(1),0,0,1,_DVC_TAB_BLOC(1),0,0)

# 1 "a.c"
int main(void)
{_DVC_LINK(1);{_DVC_PROC(1,0);{_DVC_BLOC(1,0);{
  {_DVL_END_EXEC;return 0;}
}}}}
