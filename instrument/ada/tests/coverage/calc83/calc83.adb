--  An Ada 83 program: nested subprograms, loops, CASE, handlers, RETURN.
with TEXT_IO;
procedure CALC83 is
   TOTAL : INTEGER := 0;
   ERRORS : INTEGER := 0;

   function DIVIDE (A, B : INTEGER) return INTEGER is
   begin
      if B = 0 then
         raise CONSTRAINT_ERROR;
      end if;
      return A / B;
   end DIVIDE;

   procedure APPLY (OP : CHARACTER; X : INTEGER) is
   begin
      case OP is
         when '+' =>
            TOTAL := TOTAL + X;
         when '/' =>
            TOTAL := DIVIDE (TOTAL, X);
         when others =>
            return;
      end case;
   exception
      when CONSTRAINT_ERROR =>
         ERRORS := ERRORS + 1;
   end APPLY;
begin
   for I in 1 .. 5 loop  -- loop: 0=0 1=0 2+=1
      APPLY ('+', I);
   end loop;
   APPLY ('/', 3);
   APPLY ('/', 0);
   APPLY ('?', 1);
   while TOTAL > 100 loop  -- loop: 0=1 1=0 2+=0
      TOTAL := TOTAL / 2;
   end loop;
   TEXT_IO.PUT_LINE ("total" & INTEGER'IMAGE (TOTAL) & " errors" & INTEGER'IMAGE (ERRORS));
end CALC83;
