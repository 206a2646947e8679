
#define DVL_C_INSTRUMENTOR

#define USE_DVC 1

#define DVC_INFORMATION 1

#include "@WORK@/port/lib/TP.h"

#define _DVC_INIT_CONST_COMPOUND_STUFF

_DVC_DECLARE_PROC(1,3)
_DVC_DECLARE_CALL(1,3)
_DVC_DECLARE(1,0x3D64294AUL,0x6B072044UL,3,_DVC_TAB_PROC(1),3,_DVC_TAB_CALL(1),0,0,0,0)

# 1 "w.c"
int g(int);
void exit(int);
int walk(int x, int *p)
{_DVC_LINK(1);{_DVC_PROC(1,0);{
  int k = 0;
  if (x)
    k = 1;
  else
    k = 2;
  if (x > 1)
    if (x > 2)
      k = 3;
  switch (x)
    case 1: k = 4;
  switch (x) {
  case 2:
  case 3:
    k = 5;
    break;
  default:
    return k;
  }
  while (x--)
    g(x);
  do {
    k++;
  } while (k < 3);
  for (;;) {
    if (k > 10)
      break;
    k += 2;
  }
  if (k > 20)
    return k ? k : 1;
  int unset;
  char name[] = "n";
  int later = g(k);
  k += later + name[0];
  k = k ?: 2;
  (_DVC_CALL(1,0),(*(p ? g : g))(k));
  return k;
  k = 9;
}}}
void stop(int code)
{_DVC_LINK(1);{_DVC_PROC(1,1);{
  if (code)
    (_DVC_CALL(1,1),exit(code));
}}}
int main(void)
{_DVC_LINK(1);{_DVC_PROC(1,2);{
  {_DVL_END_EXEC;return (_DVC_CALL(1,2),walk(1, 0));}
}}}
