#if 0
short
group
#endif
int after_short;
#ifdef NOT_DEFINED
a
b
c
d
e
f
g
h
i
#else
int in_else;
#endif
int after_long;
#if 1
int taken;
#elif 0
not
#endif
#if 0
#if 1
nested
#endif
#endif
int end;
