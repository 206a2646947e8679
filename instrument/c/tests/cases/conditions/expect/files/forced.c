
#define DVL_C_INSTRUMENTOR

#define USE_DVC 1

#define DVC_INFORMATION 0

#define _DVC_FORCEEVALUATION

#include "@WORK@/port/lib/TP.h"

#define _DVC_INIT_CONST_COMPOUND_STUFF

_DVC_DECLARE_COND(1,57)
_DVC_DECLARE(1,0x746242EUL,0x52A765CUL,0,0,0,0,0,0,57,_DVC_TAB_COND(1))

# 1 "cond.c"
int g(int);
int f(int a, int b, int c, int *p)
{_DVC_DECLARE_COND_ELT(1,5);_DVC_LINK(1);{
  int k = 0;
  if ((_DVC_COND_ELEM_1()(a > 0)_DVC_COND_ELEM_2(1,0)))
    k = 1;
  while ((_DVC_COND_ELEM_1()((_DVC_COND_ELEM_1()(p)_DVC_COND_ELEM_2(1,2)) ? *p : b)_DVC_COND_ELEM_2(1,4))) break;
  for (;;) { if ((_DVC_COND_END_1(1,10,0)((_DVC_COND_SYNC_1()((_DVC_COND_ELEM_1()(a)_DVC_COND_ELEM_2(1,6)))_DVC_COND_SYNC_2(1,0,0)) /*&*/& (_DVC_COND_SYNC_1()((_DVC_COND_ELEM_1()(b)_DVC_COND_ELEM_2(1,8)))_DVC_COND_SYNC_2(1,0,1)))_DVC_COND_END_2(1,10,0))) break; }
  {_DVC_SWITCH;switch (c) {
  case 1:{_DVC_COND_CASE(1,14);
  case 2:{_DVC_COND_CASE(1,15);
    k = g((_DVC_COND_END_1(1,20,1)((_DVC_COND_SYNC_1()((_DVC_COND_ELEM_1()(a)_DVC_COND_ELEM_2(1,16)))_DVC_COND_SYNC_2(1,1,0)) /*|*/| (_DVC_COND_SYNC_1()((_DVC_COND_ELEM_1()(b)_DVC_COND_ELEM_2(1,18)))_DVC_COND_SYNC_2(1,1,1)))_DVC_COND_END_2(1,20,1)));}}
    break;
  break;default:_DVC_COND_CASE(1,24);}}
  {_DVC_SWITCH;switch (k) {
  case 3:{_DVC_COND_CASE(1,25); k = 4;} break;
  default:{_DVC_COND_CASE(1,26); k = 5;}
  }}
  if (!((_DVC_COND_END_1(1,31,2)((_DVC_COND_SYNC_1()((_DVC_COND_ELEM_1()(a)_DVC_COND_ELEM_2(1,27)))_DVC_COND_SYNC_2(1,2,0)) /*|*/| (_DVC_COND_SYNC_1()((_DVC_COND_ELEM_1()(b)_DVC_COND_ELEM_2(1,29)))_DVC_COND_SYNC_2(1,2,1)))_DVC_COND_END_2(1,31,2)))) k = 6;
  k = (_DVC_COND_END_1(1,39,3)((_DVC_COND_SYNC_1()((_DVC_COND_ELEM_1()(a)_DVC_COND_ELEM_2(1,35)))_DVC_COND_SYNC_2(1,3,0)) /*&*/& (_DVC_COND_SYNC_1()((_DVC_COND_ELEM_1()(b)_DVC_COND_ELEM_2(1,37)))_DVC_COND_SYNC_2(1,3,1)))_DVC_COND_END_2(1,39,3));
  k = (_DVC_COND_END_1(1,49,4)(((_DVC_COND_SYNC_1()((_DVC_COND_ELEM_1()(a)_DVC_COND_ELEM_2(1,43)))_DVC_COND_SYNC_2(1,4,0)) /*&*/& !(_DVC_COND_SYNC_1()((_DVC_COND_ELEM_1()(b)_DVC_COND_ELEM_2(1,45)))_DVC_COND_SYNC_2(1,4,1))) /*|*/| (_DVC_COND_SYNC_1()((_DVC_COND_ELEM_1()(c)_DVC_COND_ELEM_2(1,47)))_DVC_COND_SYNC_2(1,4,2)))_DVC_COND_END_2(1,49,4));
  return k;
}}
