package body Counters is
   C : Integer := 0;

   procedure Bump is
   begin
      C := C + 1;
      Ticker.Tick;
   end Bump;

   function Value return Integer is
   begin
      return C;
   end Value;

   task body Ticker is
      Ticks : Integer := 0;
   begin
      loop
         select
            accept Tick;
            Ticks := Ticks + 1;
         or
            terminate;
         end select;
         exit when Ticks > 1000;
      end loop;
   end Ticker;
end Counters;
