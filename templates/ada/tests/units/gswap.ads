generic
   type T is private;
procedure Gswap (A, B : in out T);
