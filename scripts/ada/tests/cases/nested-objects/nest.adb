package body Nest is
   procedure Touch is
   begin
      Inner.X := Inner.X + 1;
      Inner.R.A := Inner.R.A + 1;
      Inner.Deeper.D := 7;
      Inst.V := Inst.V + 2;
      Kept.Item := Kept.Item + 1;
   end Touch;
end Nest;
