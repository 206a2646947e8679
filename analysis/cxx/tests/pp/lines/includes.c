int before;
#include "sub/b.h"
int between;
#include <d.h>
int after;
