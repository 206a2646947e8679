/* One step of the fixture model rtmod. */
#include "rtmod.h"

ExternalInputs rtU;
ExternalOutputs rtY;
real_T g_in;
static real_T p_store;
real_T *p_in = &p_store;
creal_T cz[2];
real_T g_out;

void rtmod_step(void)
{
  int k;
  rtY.y = 2.0 * rtU.u + g_in;
  for (k = 0; k < 3; ++k) rtY.yv[k] = rtU.v[k] * *p_in;
  rtY.flag = rtU.u > 0.0;
  /* The matrix is stored column after column: element (i, j) is m[i + 2 * j]. */
  for (k = 0; k < 6; ++k) rtY.ym[k] = rtU.m[k] * (k / 2 + 1);
  rtY.c.re = cz[0].re * cz[1].re - cz[0].im * cz[1].im;
  rtY.c.im = cz[0].re * cz[1].im + cz[0].im * cz[1].re;
  g_out = rtY.y + rtY.yv[0] + rtY.c.re;
}
