procedure Gswap (A, B : in out T) is
   C : constant T := A;
begin
   A := B;
   B := C;
end Gswap;
