package Counters is
   Count : Integer := 0;
   Limit : constant Integer := 10;
   procedure Bump;
end Counters;
