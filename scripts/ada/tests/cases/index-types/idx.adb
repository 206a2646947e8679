package body Idx is
   procedure Touch is
   begin
      V (2) := 5;
      W (3) := 7;
      C (Blue) := 9;
   end Touch;
end Idx;
