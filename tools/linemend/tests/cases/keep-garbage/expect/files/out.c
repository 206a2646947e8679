#line 12 "src/a.c" 1 3
#line 13 "src/a.c" 2
#line 7 "b.h"
#line 5
#line 40
#line 8 "open
#line 12 "src/a.c"
# 0 "x.c"
  # 12 "x.c"
int y; # 12 "x.c"
# include <x>
#pragma once
#line 3 "a\"b.c" 2
#line 4 "c.c"
#line 5 "d.c" 1
int x;
# 9 "end.c"