--  Loops of every kind, EXIT and EXIT WHEN, CASE with ranges and OTHERS,
--  IF with ELSIF and without ELSE.
with Ada.Command_Line;
with Ada.Text_IO;
procedure Loops is
   N : Integer := 0;
   Total : Integer := 0;

   procedure Classify (X : Integer) is
   begin
      case X is
         when 0 =>
            Ada.Text_IO.Put_Line ("zero");
         when 1 .. 3 | 7 =>
            Total := Total + 1;
         when 4 .. 6 =>
            Total := Total + 2;
         when others =>
            if X > 100 then
               Total := Total - 1;
            elsif X > 50 then
               Total := Total + 5;
            end if;
      end case;
   end Classify;

   function Count_Down (From : Integer) return Integer is
      I : Integer := From;
      Steps : Integer := 0;
   begin
      while I > 0 loop  -- loop: 0=1 1=0 2+=3
         I := I - 1;
         Steps := Steps + 1;
      end loop;
      return Steps;
   end Count_Down;

begin
   if Ada.Command_Line.Argument_Count > 0 then
      N := Integer'Value (Ada.Command_Line.Argument (1));
   end if;
   for I in 0 .. N loop
      Classify (I);
   end loop;
   for I in reverse 1 .. 0 loop  -- loop: 0=4 1=0 2+=0
      Total := Total + 1000;
   end loop;
   declare
      J : Integer := 0;
   begin
      loop
         J := J + 1;
         exit when J >= N;
         if J = 3 then
            exit;
         end if;
      end loop;
      Total := Total + J;
   end;
   Outer :
   for A in 1 .. 3 loop
      for B in 1 .. 3 loop
         exit Outer when A * B > N;
         Total := Total + 1;
      end loop;
   end loop Outer;
   Total := Total + Count_Down (N);
   Ada.Text_IO.Put_Line ("total" & Integer'Image (Total));
   if Total > 20 then
      Ada.Command_Line.Set_Exit_Status (3);
   end if;
end Loops;
