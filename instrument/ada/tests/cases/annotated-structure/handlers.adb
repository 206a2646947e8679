with Ada.Text_IO;
package body Handlers is
   Count : Natural := 0;

   function Twice (X : Integer) return Integer is
   begin
      if X > 1000 then
         raise Constraint_Error;
      end if;
      return 2 * X;
   exception
      when Constraint_Error =>
         Ada.Text_IO.Put_Line ("mail@example");
         return 0;
   end Twice;

   procedure Run is
   begin
      declare
         Y : Integer := Twice (Count);
      begin
         Count := Count + Y;
      exception
         when others =>
            Count := 0;
      end;
      <<Done>>
      null;
   end Run;
begin
   Count := 1;
end Handlers;
