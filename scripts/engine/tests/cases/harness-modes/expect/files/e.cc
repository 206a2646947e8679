//************************************************************************
//* TOOL : Riza Dora Dedirozi VERSION 7.0.0.1.031.001                    *
//*                                                                      *
//* COMMAND : dravoprepro m.ptu e.cc /LANGUAGE=C++ /TARGET=PC/NT /FAST   *
//*   /NOEDIT /NOANALYZE                                                 *
//*                                                                      *
//* FILE : (absolute name)
//*                                                                      *
//* DATE : @DATE@                                                        *
//************************************************************************
struct E { int v; E(int x = 0) : v(x) {} };
static int rounds = 2;
static void f() { throw E(3); }
#ifndef USE_DVU
#define USE_DVU 1
#endif
#ifndef DVL_CPLUSPLUS_LANGUAGE
#define DVL_CPLUSPLUS_LANGUAGE 1
#endif
// PROGRAM e
#include "@STAGE@/targets/linux-gcc/lib/TP.h"
#include "@WORK@/e.icc"
// declaration des constantes 
// aucune constante
void DRAVO::TEST_S (void) { 
try {
try {
// BEGIN  PROCEDURE TEST_S
dravo_run.NUM_OPERATION = 1;

try {
for (J1 = 1 ; J1<=rounds;J1++ ){
try {
#define exception exception_1_1_1
try {
} catch (...) { }

dravo_run.NUM_TEST = 1;
try {
f();
} catch (...) { }


#undef exception
} catch (...) { 
}
}
} catch (...) { 
} 
}
catch (...) { }
}
catch (...) { }
}// PROCEDURE TEST_S
#ifdef KOLV_MAIN_HEADER
 KOLV_MAIN_HEADER
#else
int main(int argc, char ** argv)
{
#endif
try {
   DVU_INIT_DATA
try {
// BEGIN  PROCEDURE e
dravo.TEST_S();
} catch (...) {}
}
catch (...) { }

#ifdef KOLV_MAIN_RETURN
 KOLV_MAIN_RETURN
#else
 return(0);
#endif

}// end e

DVU_TRACES_FILE("@WORK@/e.rio")

