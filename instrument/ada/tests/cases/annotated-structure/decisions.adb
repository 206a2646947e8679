--  Decisions and loops.
procedure Decisions (X : in out Integer) is
   procedure Bump (By : Integer) is
   begin
      X := X + By;
   end Bump;
begin
   if X > 10 then
      Bump (1);
   elsif X > 5 then
      Bump (2);
   else
      Bump (3);
   end if;
   if X = 0 then  -- no else
      return;
   end if;
   case X is
      when 1 | 2 =>
         Bump (-1);
      when others =>
         null;
   end case;
   for I in 1 .. X loop
      exit when I > 3;
      Bump (I);
   end loop;
   while X > 100 loop
      X := X / 2;
   end loop;
   loop
      X := X + 1;
      exit;
   end loop;
end Decisions;
