//************************************************************************
//* TOOL : Riza Dora Dedirozi VERSION 7.0.0.1.031.001                    *
//*                                                                      *
//* COMMAND : dravoprepro m.ptu d.cc /LANGUAGE=C++ /TARGET=PC/NT /FAST   *
//*   /NOANALYZE                                                         *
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
// PROGRAM d
#include "@STAGE@/targets/linux-gcc/lib/TP.h"
#include "@WORK@/d.icc"
// declaration des constantes 
// aucune constante
void DRAVO::TEST_S (void) { 
try {
try {
// BEGIN  PROCEDURE TEST_S
dravo_run.NUM_OPERATION = 1;

dravo_run.DCL_OP_CPP(1, "S");
try {
for (J1 = 1 ; J1<=rounds;J1++ ){
dravo_run.DCL_TST_CPP(4, "T");
try {
#define exception exception_1_1_1
try {
} catch (...) {dravo_run.EXCEP_CPP(1);}

dravo_run.NUM_TEST = 1;
dravo_run.START_CHRONO_CPP();
try {
f();
dravo_run.EXCEP_CPP(5,"E");
} catch ( E  e ) { DVW_EXCEP_REFCPY(exception, e);  dravo_run.EXCEP_CPP(6,"E"); }
  catch ( E *e ) { DVW_EXCEP_PTRCPY(exception, e);  dravo_run.EXCEP_CPP(6,"E"); }
catch (...) { dravo_run.EXCEP_CPP(2);}


dravo_run.DCL_FAC_REP_CPP(5,rounds);
dravo_run.STOP_CHRONO_CPP();
try {
} catch (...) { dravo_run.EXCEP_CPP(3);}
#undef exception
} catch (...) { dravo_run.EXCEP_CPP(1);
}
}
} catch (...) { dravo_run.EXCEP_CPP(1);
} 
}
catch (...) { dravo_run.EXCEP_CPP(0);}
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
// BEGIN  PROCEDURE d
dravo_run.OPF_CPP("@WORK@/d.rio");

dravo.TEST_S();
dravo_run.CLF_CPP("@WORK@/d.rio");

} catch (...) { dravo_run.EXCEP_CPP(0);
dravo_run.CLF_CPP("@WORK@/d.rio");

}
}
catch (...) { }

#ifdef KOLV_MAIN_RETURN
 KOLV_MAIN_RETURN
#else
 return(0);
#endif

}// end d

DVU_TRACES_FILE("@WORK@/d.rio")

