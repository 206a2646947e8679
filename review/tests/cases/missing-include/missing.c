#include "present.h"
int before;
void f(void)
{
#include "absent.h"
}
int after;
