int a; /* a comment
   over two lines */ int b;
int c; // a line comment
/* a comment
 * over
 * four lines */
int d; /**/ int e;
  /* leading */ int f;
int g; /* two */ /* on one line */ int h;
#define X /* in a directive
               over lines */ 42
int i = X;
