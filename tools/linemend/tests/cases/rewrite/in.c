# 12 "src/a.c" 1 3
# 13 "src/a.c" 2
#    7 "b.h"
#	5
# 40 trailing words
# 8 "open
#line 12 "src/a.c"
# 0 "x.c"
  # 12 "x.c"
int y; # 12 "x.c"
# include <x>
#pragma once
# 3 "a\"b.c" 2
# 4 "c.c"
# 5 "d.c" 1
int x;
# 9 "end.c"