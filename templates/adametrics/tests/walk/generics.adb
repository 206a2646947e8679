package body Generics is
   procedure Swap (A, B : in out T) is
      C : constant T := A;
   begin
      A := B;
      B := C;
   end Swap;

   package body Bounded is
      function Over (X : Integer) return Boolean is
      begin
         return X > Limit;
      end Over;
   end Bounded;

   procedure Swap_Int is new Swap (Integer);
   package Small is new Bounded (Limit => 10);
   Flag : constant Boolean := True;
   package Strict is new Bounded (Limit => 5, Strict_Mode => Flag and then Small.Over (3));
end Generics;
