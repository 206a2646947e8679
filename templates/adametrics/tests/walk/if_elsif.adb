procedure If_Elsif (A, B : Integer) is
begin
   if A > B then
      null;
   elsif A < B then
      null;
   else
      null;
   end if;
end If_Elsif;
