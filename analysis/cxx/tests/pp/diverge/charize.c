/* #@ makes a character constant (a compiler extension some targets use;
   gcc does not know it). */
#define c(x) #@x
c(z) c( y )
