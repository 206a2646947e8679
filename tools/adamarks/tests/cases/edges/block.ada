procedure M is
begin
   declare
      X : Integer := 0;
   begin
      null;
   end;
end M;
