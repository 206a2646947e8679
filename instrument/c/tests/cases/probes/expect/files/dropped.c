
#define DVL_C_INSTRUMENTOR

#define USE_DVC 1

#define DVC_INFORMATION 0

#include "@WORK@/port/lib/TP.h"

#define _DVC_INIT_CONST_COMPOUND_STUFF

_DVC_DECLARE_BLOC(1,8)
_DVC_DECLARE(1,0x2B64294AUL,0x40120040UL,0,0,0,0,8,_DVC_TAB_BLOC(1),0,0)

# 1 "a.c"
int f(int x)
{_DVC_LINK(1);{_DVC_BLOC(1,7);{
  switch (x)
  {
  case 1:{_DVC_BLOC(1,0);
    if (x)
      {_DVC_BLOC(1,1);break;}}
    {_DVC_BLOC(1,2);__attribute__((fallthrough));}
  case 2:{_DVC_BLOC(1,3);
    if (x > 1)
      {_DVC_BLOC(1,4);return 0;}}
    {_DVC_BLOC(1,5);__extension__ x = 3;}
  }
  {_DVC_BLOC(1,6);return x;}
}}}
