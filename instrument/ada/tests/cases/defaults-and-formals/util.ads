package Util is
   type Count is range 0 .. 100;
   function Twice (X : Integer) return Integer;
   function Start return Count;
end Util;
