/* With a named variadic parameter, the arguments after it are inserted
   after the last parameter of the body, wherever the named one stands
   (gcc substitutes them where the parameter is). */
#define g(x, args...) h(args, x)
g(1, 2, 3)
