// C++: a block that code before an include opens is closed after the scan.
#ifdef __cplusplus
extern "C" {
#endif
#include "inc/fast.h"
int twice(int v) { return fast_path(v) * 2; }
#ifdef __cplusplus
}
#endif
