#include "inc/b.h"
static void code() { }
