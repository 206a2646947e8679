package body Heater is
   procedure Regulate is
      Gap : constant Celsius := Setpoint - Measured;
   begin
      Count := Count + 1;
      if Gap > 5.0 then
         State := High;
         Power := 100;
      elsif Gap > 0.0 then
         State := Low;
         Power := Integer (Gap * 20.0);
      else
         State := Off;
         Power := 0;
      end if;
      Last := (Value => Measured, Valid => True);
      Samples := (Samples (2), Samples (3), Power);
      if State = Off then
         Name := "idle";
      else
         Name := "heat";
      end if;
   end Regulate;
   procedure Follow is
   begin
      Setpoint := Plan.Target;
      if Plan.K = Timed and then Plan.Minutes > 0 then
         Plan.Minutes := Plan.Minutes - 1;
      end if;
      Target := Plan.Target;
      Where := Target'Access;
      Probe.Id := Probe.Id + 1;
   end Follow;
end Heater;
