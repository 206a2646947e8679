--  Every construct the metrics count, in one procedure.
procedure Control (A, B : Integer; Done : Boolean; R : out Integer) is
   Limit : constant Integer := 10;   -- a mixed line
   function Sign (X : Integer) return Integer is
   begin
      if X > 0 then
         return 1;
      elsif X < 0 then
         return -1;
      else
         return 0;
      end if;
   end Sign;

begin
   R := 0;
   case Sign (A) is
      when 1 => R := 1;
      when -1 => R := 2;
      when others => null;
   end case;
   if A > 0 and then B > 0 then
      R := R + 1;
   end if;
   while R < Limit and then not Done loop
      R := R + 1;
      exit when R = B;
   end loop;
   for I in 1 .. 3 loop
      R := R + I;
   end loop;
   declare
      T : Integer := R;
   begin
      loop
         T := T - 1;
         exit when T <= 0;
      end loop;
   exception
      when Constraint_Error => R := 0;
   end;
end Control;
