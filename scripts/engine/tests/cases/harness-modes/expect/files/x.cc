//************************************************************************
//* TOOL : Riza Dora Dedirozi VERSION 7.0.0.1.031.001                    *
//*                                                                      *
//* COMMAND : dravoprepro m.ptu x.cc /LANGUAGE=C++ /TARGET=PC/NT /FAST   *
//*   /RESTRICTION=NOEXCEP /NOANALYZE                                    *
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
// PROGRAM x
#include "@STAGE@/targets/linux-gcc/lib/TP.h"
#include "@WORK@/x.icc"
// declaration des constantes 
// aucune constante
void DRAVO::TEST_S (void) { 
// BEGIN  PROCEDURE TEST_S
dravo_run.NUM_OPERATION = 1;

dravo_run.DCL_OP_CPP(1, "S");
for (J1 = 1 ; J1<=rounds;J1++ ){
dravo_run.DCL_TST_CPP(4, "T");

dravo_run.NUM_TEST = 1;
dravo_run.START_CHRONO_CPP();
f();


dravo_run.DCL_FAC_REP_CPP(5,rounds);
dravo_run.STOP_CHRONO_CPP();
}
}// PROCEDURE TEST_S
#ifdef KOLV_MAIN_HEADER
 KOLV_MAIN_HEADER
#else
int main(int argc, char ** argv)
{
#endif
   DVU_INIT_DATA
// BEGIN  PROCEDURE x
dravo_run.OPF_CPP("@WORK@/x.rio");

dravo.TEST_S();
dravo_run.CLF_CPP("@WORK@/x.rio");


#ifdef KOLV_MAIN_RETURN
 KOLV_MAIN_RETURN
#else
 return(0);
#endif

}// end x

DVU_TRACES_FILE("@WORK@/x.rio")

