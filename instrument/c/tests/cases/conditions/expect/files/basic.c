
#define DVL_C_INSTRUMENTOR

#define USE_DVC 1

#define DVC_INFORMATION 0

#include "@WORK@/port/lib/TP.h"

#define _DVC_INIT_CONST_COMPOUND_STUFF

_DVC_DECLARE_BLOC(1,11)
_DVC_DECLARE_COND(1,33)
_DVC_DECLARE(1,0x746242EUL,0x70462A18UL,0,0,0,0,11,_DVC_TAB_BLOC(1),33,_DVC_TAB_COND(1))

# 1 "cond.c"
int g(int);
int f(int a, int b, int c, int *p)
{_DVC_LINK(1);{_DVC_BLOC(1,10);{
  int k = 0;
  if ((_DVC_COND_ELEM_1()(a > 0)_DVC_COND_ELEM_2(1,0)))
    {_DVC_BLOC(1,0);k = 1;}
  while ((_DVC_COND_ELEM_1()((_DVC_COND_ELEM_1()(p)_DVC_COND_ELEM_2(1,2)) ? (_DVC_BLOC_exp(1,1),*p) : (_DVC_BLOC_exp(1,2),b))_DVC_COND_ELEM_2(1,4))) {_DVC_BLOC(1,3);break;}
  for (;;) {_DVC_BLOC(1,5);{ if ((_DVC_COND_ELEM_1()(a)_DVC_COND_ELEM_2(1,6)) && (_DVC_COND_ELEM_1()(b)_DVC_COND_ELEM_2(1,8))) {_DVC_BLOC(1,4);break;} }}
  {_DVC_SWITCH;switch (c) {
  case 1:{_DVC_COND_CASE(1,10);
  case 2:{_DVC_COND_CASE(1,11);{_DVC_BLOC(1,6);
    k = g((_DVC_COND_ELEM_1()(a)_DVC_COND_ELEM_2(1,12)) || (_DVC_COND_ELEM_1()(b)_DVC_COND_ELEM_2(1,14)));}}}
    break;
  break;default:_DVC_COND_CASE(1,16);}}
  {_DVC_SWITCH;switch (k) {
  case 3:{_DVC_COND_CASE(1,17);{_DVC_BLOC(1,7); k = 4;}} break;
  default:{_DVC_COND_CASE(1,18);{_DVC_BLOC(1,8); k = 5;}}
  }}
  if (!((_DVC_COND_ELEM_1()(a)_DVC_COND_ELEM_2(1,19)) || (_DVC_COND_ELEM_1()(b)_DVC_COND_ELEM_2(1,21)))) {_DVC_BLOC(1,9);k = 6;}
  k = (_DVC_COND_ELEM_1()(a)_DVC_COND_ELEM_2(1,23)) && (_DVC_COND_ELEM_1()(b)_DVC_COND_ELEM_2(1,25));
  k = ((_DVC_COND_ELEM_1()(a)_DVC_COND_ELEM_2(1,27)) && !(_DVC_COND_ELEM_1()(b)_DVC_COND_ELEM_2(1,29))) || (_DVC_COND_ELEM_1()(c)_DVC_COND_ELEM_2(1,31));
  return k;
}}}
