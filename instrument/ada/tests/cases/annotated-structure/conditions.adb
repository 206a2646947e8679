--  Decisions with conditions and calls.
procedure Conditions (A, B, C : Boolean; X : in out Integer) is
   function Twice (N : Integer) return Integer is
   begin
      return 2 * N;
   end Twice;
begin
   if A and then (B or else not C) then
      X := Twice (X);
   elsif A xor B then
      X := X + 1;
   end if;
   while X < 100 and (A or B) loop
      X := Twice (X) + 1;
   end loop;
   exit_block : declare
      Done : constant Boolean := X > 1000 or else C;
   begin
      if Done then
         X := 0;
      end if;
   end exit_block;
end Conditions;
