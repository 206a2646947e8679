int a = 1 + \
  2;
int lo\
ng_name = 3;
#define TWO_LINES first \
  second
TWO_LINES
const char *s = "split \
string";
int after;
/\
* a comment opened with a continuation *\
/
int last;
