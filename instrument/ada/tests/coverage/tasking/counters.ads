package Counters is
   procedure Bump;
   function Value return Integer;
   task Ticker is
      entry Tick;
   end Ticker;
end Counters;
