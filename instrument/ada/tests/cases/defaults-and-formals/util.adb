package body Util is
   function Twice (X : Integer) return Integer is
   begin
      return 2 * X;
   end Twice;
   function Start return Count is
   begin
      return 7;
   end Start;
end Util;
