procedure Outer is
   X : Integer := 0;
   procedure Inner_A is
      procedure Deep is
      begin
         X := X + 1;
      end Deep;
   begin
      Deep;
   end Inner_A;
   function Inner_B return Integer is
   begin
      return X;
   end Inner_B;
begin
   Inner_A;
   X := Inner_B;
end Outer;
