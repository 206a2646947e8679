#ifndef TWICE
#define TWICE
once
#else
again
#endif
