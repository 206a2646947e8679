procedure And_Then (A, B, C : Boolean; R : out Integer) is
   D : Boolean := A and then B;
begin
   R := 0;
   if A and then B then
      R := 1;
   end if;
   if (A and then B) or else C then
      R := 2;
   end if;
   if A and then B and then C then
      R := 3;
   end if;
   if (A and then C) then
      R := 4;
   end if;
   R := Boolean'Pos ((A or else D));
end And_Then;
