procedure P (X : Integer) is
   Y : Integer := 0;
begin
   if X > 0 then
      Y := 1;
   end if;
   while Y < X loop
      Y := Y + 1;
   end loop;
end P;
