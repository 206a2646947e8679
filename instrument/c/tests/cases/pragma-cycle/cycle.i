# 1 "cycle.c"
#pragma dravo pragma "a" = "#pragma b"
#pragma dravo pragma "b" = "#pragma a"
#pragma dravo directive "loop"="#loop"
#pragma a
#loop
int x;
