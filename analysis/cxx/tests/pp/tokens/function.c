/* Function-like macros: arguments, nesting, omitted calls. */
#define f(x) <x>
#define g(a, b) a + b
#define h() empty
#define id(x) x
#define apply(m, v) m(v)
f(1) f((1, 2)) f([1]) f( spaced   out )
g(1, 2) g((a, b), c) g(f(1), f(2)) g(, ) g(1,)
h() h( )
f f + 1
f
(newline)
f /* comment */ (comment)
id(id(id(deep)))
apply(f, 3) apply(id, f)(4)
g(f
(split), tail)
id(f)(later)
g("a,b", 'c')
id(__LINE__) __LINE__
#define spaced(a, b)   [a] [b]
spaced(1, 2) spaced( 3 ,4 )
