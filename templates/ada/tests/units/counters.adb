package body Counters is
   procedure Bump is
   begin
      Count := Count + 1;
   end Bump;
end Counters;
