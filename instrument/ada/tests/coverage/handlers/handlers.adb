--  Exceptions raised and handled, handlers that complete and that re-raise,
--  RETURN from procedures and functions, GOTO and labels, declare blocks.
with Ada.Command_Line;
with Ada.Text_IO;
procedure Handlers is
   Bad_Input : exception;
   Result : Integer := 0;

   function Checked (X : Integer) return Integer is
   begin
      if X < 0 then
         raise Bad_Input;
      elsif X = 0 then
         return 1;
      end if;
      return X * 10;
   end Checked;

   procedure Step (X : Integer) is
   begin
      if X > 40 then
         Result := Result + 1;
         return;
      end if;
      Result := Result + Checked (X);
   exception
      when Bad_Input =>
         Result := Result - 100;
      when Constraint_Error =>
         Result := Result - 7;
         raise;
   end Step;

   procedure Jumps (X : Integer) is
      I : Integer := 0;
   begin
      <<Again>>
      I := I + 1;
      if I < X and then I < 4 then
         goto Again;
      end if;
      Result := Result + I;
   end Jumps;

   N : Integer := 0;
begin
   if Ada.Command_Line.Argument_Count > 0 then
      N := Integer'Value (Ada.Command_Line.Argument (1));
   end if;
   Step (N);
   Jumps (N);
   declare
      Big : Integer := Integer'Last;
   begin
      if N = 99 then
         Big := Big + N;
      end if;
      Result := Result + Big mod 7;
   exception
      when Constraint_Error =>
         Ada.Text_IO.Put_Line ("overflow");
   end;
   begin
      Step (Integer'Last / 5);
   exception
      when others =>
         Ada.Text_IO.Put_Line ("re-raised");
   end;
   Ada.Text_IO.Put_Line ("result" & Integer'Image (Result));
   if Result < 0 then
      Ada.Command_Line.Set_Exit_Status (2);
      return;
   end if;
   Ada.Text_IO.Put_Line ("done");
exception
   when Constraint_Error =>
      Ada.Text_IO.Put_Line ("bad argument");
      Ada.Command_Line.Set_Exit_Status (1);
end Handlers;
