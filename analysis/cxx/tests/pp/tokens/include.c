/* #include with names built by macros, and a header included twice. */
#define HEADER "inc/twice.h"
#define STR(x) #x
#define XSTR(x) STR(x)
#include HEADER
#include XSTR(inc/twice.h)
#define ANGLE <inc/angle.h>
#include ANGLE
after
