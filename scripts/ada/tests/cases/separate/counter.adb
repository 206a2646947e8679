package body Counter is
   procedure Add is
   begin
      Total := Total + Step;
   end Add;
   procedure Dravo_Test is separate;
end Counter;
