procedure OK_Statements (N : in out Integer) is
   type Table is array (1 .. 10) of Integer;
   T : Table := (others => 0);
   E : exception;
begin
   <<Start>> null;
   for I in reverse T'Range loop
      pragma Inline (OK_Statements);
      T (I) := I * 2;
      exit when I = 3;
   end loop;
   Outer : while N > 0 loop
      N := N - 1;
      exit Outer when N mod 2 = 0;
   end loop Outer;
   case N is
      when 0 | 1 => null;
      when 2 .. 5 => N := 1;
      when others => raise E;
   end case;
   declare
      X : Integer := T'First;
   begin
      if X in 1 .. 10 and then N not in 3 .. 4 then
         goto Start;
      elsif X = 2 or else N = 3 then
         null;
      else
         return;
      end if;
   end;
exception
   when Program_Error | E => N := 0;
   when Err : others => raise;
end OK_Statements;
