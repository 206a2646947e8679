procedure If_Assign (A, B : Integer; R : out Integer) is
begin
   if A > B then
      R := 1;
   elsif A < B then
      R := 2;
   else
      R := 3;
   end if;
end If_Assign;
