procedure Crlf is
   X : Integer := 0;
begin
   if X = 0 then
      X := 1;
   end if;
end Crlf;
