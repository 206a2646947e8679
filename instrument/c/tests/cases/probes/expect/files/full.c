
#define DVL_C_INSTRUMENTOR

#define USE_DVC 1

#define DVC_INFORMATION 0

#include "@WORK@/port/lib/TP.h"

#define _DVC_INIT_CONST_COMPOUND_STUFF

_DVC_DECLARE_PROC(1,10)
_DVC_DECLARE_CALL(1,5)
_DVC_DECLARE_BLOC(1,38)
_DVC_DECLARE(1,0x3D64294AUL,0x4523262AUL,10,_DVC_TAB_PROC(1),5,_DVC_TAB_CALL(1),38,_DVC_TAB_BLOC(1),0,0)

# 1 "w.c"
int g(int);
void exit(int);
int walk(int x, int *p)
{_DVC_LINK(1);{_DVC_PROC(1,3);{_DVC_BLOC(1,33);{
  int k = 0;
  if (x)
    {_DVC_BLOC(1,0);k = 1;}
  else
    {_DVC_BLOC(1,1);k = 2;}
  if (x > 1)
    {_DVC_BLOC(1,4);if (x > 2)
      {_DVC_BLOC(1,2);k = 3;}else _DVC_BLOC(1,3);}else _DVC_BLOC(1,5);
  switch (x){
    case 1:{_DVC_BLOC(1,6); k = 4;}break;default:_DVC_BLOC(1,7);}
  switch (x) {
  case 2:
  case 3:{_DVC_BLOC(1,8);
    k = 5;}
    break;
  default:{_DVC_BLOC(1,9);
    {_DVC_PROC(1,0);return k;}}
  }
  {_DVC_BLOC(1,10);{_DVC_LOOP_bef(1,12);while (x--)
    {_DVC_LOOP_in(1,12);{_DVC_BLOC(1,11);(_DVC_CALL(1,0),g(x));}}}
  {_DVC_LOOP_bef1(1,16);do {_DVC_LOOP_in1(1,16);{_DVC_BLOC(1,15);{
    k++;
  }}} while (k < 3);}
  {_DVC_LOOP_bef(1,22);for (;;) {_DVC_LOOP_in(1,22);{_DVC_BLOC(1,21);{
    if (k > 10)
      {_DVC_BLOC(1,18);break;}else _DVC_BLOC(1,19);
    {_DVC_BLOC(1,20);k += 2;}
  }}}}
  if (k > 20)
    {_DVC_BLOC(1,27);{_DVC_PROC(1,1);return k ? (_DVC_BLOC_exp(1,25),k) : (_DVC_BLOC_exp(1,26),1);}}else _DVC_BLOC(1,28);
  int unset;
  char name[] = "n";
  int later = (_DVC_BLOC_exp(1,29),((_DVC_CALL(1,1),g(k))));
  k += later + name[0];
  k = k ?: (_DVC_BLOC_exp(1,30),2);
  (_DVC_CALL(1,2),(*(p ? (_DVC_BLOC_exp(1,31),g) : (_DVC_BLOC_exp(1,32),g)))(k));
  {_DVC_PROC(1,2);return k;}
  k = 9;}
 _DVC_PROC(1,4);}}}}
void stop(int code)
{_DVC_LINK(1);{_DVC_PROC(1,6);{_DVC_BLOC(1,36);{
  if (code)
    {_DVC_BLOC(1,34);(_DVC_CALL(1,3),(_DVC_PROC_exp(1,5),_DVL_END_EXEC,exit(code)));}else _DVC_BLOC(1,35);
 _DVC_PROC(1,7);}}}}
int main(void)
{_DVC_LINK(1);{_DVC_PROC(1,9);{_DVC_BLOC(1,37);{
  {_DVC_PROC(1,8);{_DVL_END_EXEC;return (_DVC_CALL(1,4),walk(1, 0));}}
}}}}
