/* Probes placed by hand, some wrongly, as the runtime must catch them. */
#define DVL_C_INSTRUMENTOR
#define USE_DVT 1
#define USE_DVQ 1
#define DVL_CLOCK_KIND 1
#include "TP.h"

_DVL_STACK_DECLARE(1,0x10UL,0x20UL)
_DVQ_DECLARE(1,4)

static int clean(void) {_DVL_STACK_IN(1,1)_DVQ_IN(1)_DVT_IN(1){ { _DVQ_OUT _DVT_OUT _DVL_STACK_OUT return 1;} }}
static int forgets(void) {_DVL_STACK_IN(1,2)_DVT_IN(1){ return 2; }}
static void leaves_twice(void) {_DVL_STACK_IN(1,3){ _DVL_STACK_OUT _DVL_STACK_OUT }}
static int by_text(void) {_DVL_STACK_IN(1,33){ return ((0)_DVL_STACK_OUT_EXPR_END(+_DVT_OUT_EXPR)); }}
static int beyond(void) {_DVL_STACK_IN(1,64)_DVQ_IN(1){ _DVQ_OUT _DVL_STACK_OUT return 0; }}
int main(void) {_DVL_STACK_IN(1,4)_DVT_IN(1){
  clean();
  forgets();
  leaves_twice();
  by_text();
  beyond();
  { _DVT_OUT _DVL_STACK_OUT return 0;}
}}
