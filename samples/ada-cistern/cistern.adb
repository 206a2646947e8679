with Gauge;
package body Cistern is

   function Decide (Value : Level) return Mode is
   begin
      if Value < Low_Mark then
         return Filling;
      elsif Value > High_Mark then
         return Draining;
      end if;
      return Idle;
   end Decide;

   procedure Poll is
      Raw : Integer;
   begin
      Gauge.Read (1, Raw);
      if Raw in 0 .. Integer (Level'Last) then
         Tank.Last := (Level (Raw), True);
         Tank.Current := Decide (Tank.Last.Value);
      else
         Tank.Last := (0, False);
      end if;
      Polls := Polls + 1;
      Log ((Polls - 1) mod Log'Length + 1) := Tank.Last;
   end Poll;

   procedure Clear is
   begin
      Tank := (Idle, (0, False));
      Log := (others => (0, False));
      Polls := 0;
   end Clear;

end Cistern;
