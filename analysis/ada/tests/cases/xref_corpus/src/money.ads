package Money is
   type Amount is delta 0.01 digits 12;
   function "+" (L, R : Amount) return Amount;
   function "*" (L : Amount; R : Integer) return Amount;
   function "<" (L, R : Amount) return Boolean;
   function Cents (A : Amount) return Integer;
   Penny : constant Amount := 0.01;
end Money;
