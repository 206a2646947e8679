int one;
#line 40 "renamed.c"
int forty;
int forty_one;
#line 100 "other.c"
int hundred;
