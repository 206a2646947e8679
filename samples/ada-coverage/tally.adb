package body Tally is

   function Classify (Value : Integer) return Grade is
   begin
      if Value < 10 then
         return Low;
      elsif Value < 100 then
         return Mid;
      else
         return High;
      end if;
   end Classify;

   procedure Add (Value : Integer) is
   begin
      if Value < 0 or else Value > 1000 then
         Rejected := Rejected + 1;
         return;
      end if;
      case Classify (Value) is
         when Low =>
            Counts (Low) := Counts (Low) + 1;
         when Mid =>
            Counts (Mid) := Counts (Mid) + 1;
         when High =>
            Counts (High) := Counts (High) + 1;
      end case;
   end Add;

   procedure Add_Range (First, Last : Integer) is
   begin
      for V in First .. Last loop
         Add (V);
      end loop;
   end Add_Range;

   function Total return Natural is
      Sum : Natural := 0;
   begin
      for G in Grade loop
         Sum := Sum + Counts (G);
      end loop;
      return Sum;
   end Total;

   procedure Reset is
   begin
      Counts := (others => 0);
      Rejected := 0;
   end Reset;

end Tally;
