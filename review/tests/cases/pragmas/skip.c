/* Stop and start words: nothing between them is preprocessed or parsed. */
#pragma dravo pragma LEGACY_OFF = stop_analyze
#pragma dravo pragma LEGACY_ON = start_analyze
#pragma dravo stop_analyze_pragma OLD_OFF
void f(int x)
{
  x + 1;
#pragma LEGACY_OFF
  x + 2; this is not C at all $ @
#include "no-such-header.h"
#error not reached
#pragma dravo start_analyse
#pragma LEGACY_ON
  x + 3;
#pragma OLD_OFF
  x + 4;
}
