procedure First (X : in out Integer) is
begin
   if X > 0 then
      X := X - 1;
   end if;
end First;

procedure Second (X : in out Integer) is
begin
   for I in 1 .. 2 loop
      X := X + I;
   end loop;
end Second;
