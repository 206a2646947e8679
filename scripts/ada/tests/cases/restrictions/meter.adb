package body Meter is
   procedure Sample is
   begin
      Count := Count + 1;
      Last := (Value => Measured, Valid => True);
   end Sample;
end Meter;
