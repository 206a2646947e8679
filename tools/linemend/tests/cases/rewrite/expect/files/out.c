#line 12 "src/a.c"
#line 13 "src/a.c"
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
#line 3 "a\"
#line 4 "c.c"
#line 5 "d.c"
int x;
# 9 "end.c"