package Counts is
   type Count is range 0 .. 1_000;
   function Double (C : Count) return Count;
   function "+" (L : Count; R : Integer) return Count;
   Zero : constant Count := 0;
   Limit : constant := 2 ** 10 - 24;
   subtype Small is Count range Zero .. 10;
end Counts;
