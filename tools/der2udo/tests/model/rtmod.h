/* The generated code of the fixture model rtmod, written by hand in the
   shape the code generator gives it: root inputs and outputs in the
   structures rtU and rtY, the other storage classes as globals. */
#ifndef RTMOD_H
#define RTMOD_H
typedef double real_T;
typedef short int16_T;
typedef int int32_T;
typedef unsigned char boolean_T;
typedef struct { real_T re; real_T im; } creal_T;

typedef struct {
  real_T u;
  real_T v[3];
  int16_T m[6];
} ExternalInputs;

typedef struct {
  real_T y;
  real_T yv[3];
  boolean_T flag;
  int32_T ym[6];
  creal_T c;
} ExternalOutputs;

extern ExternalInputs rtU;
extern ExternalOutputs rtY;
extern real_T g_in;
extern real_T *p_in;
extern creal_T cz[2];
extern real_T g_out;

void rtmod_step(void);
#endif
