/* A macro whose parameters are written in brackets is called with
   brackets or parentheses (gcc reads the brackets as the body). */
#define A[i] x[i]
#define B(i) y
A[3] A(4) B[5]
