with Ada.Text_IO; use Ada.Text_IO;
with Ada.Command_Line; use Ada.Command_Line;
with Shapes; use Shapes;
with Stacks;
procedure Dispatch is
   package Int_Stacks is new Stacks (Integer, 10);

   protected Counter is
      procedure Add (N : Integer);
      function Get return Integer;
   private
      Total : Integer := 0;
   end Counter;

   protected body Counter is
      procedure Add (N : Integer) is
      begin
         Total := Total + Factor (N);
      end Add;

      function Get return Integer is
      begin
         return Total;
      end Get;
   end Counter;

   task Server is
      entry Request (N : Integer; R : out Integer);
   end Server;

   task body Server is
   begin
      loop
         select
            accept Request (N : Integer; R : out Integer) do
               R := Factor (N) + 1;
            end Request;
         or
            terminate;
         end select;
      end loop;
   end Server;

   function Slow return Integer is
   begin
      return 1;
   end Slow;

   type Pair is record
      Left : Integer := Factor (3);
      Right : Integer := 0;
   end record;
   type Table is array (1 .. Factor (4)) of Integer;
   P : Pair;
   T : constant Table := (others => 1);
   S : Shape;
   Q : Square;
   R : Integer;
   N : constant Integer := Argument_Count;
begin
   Scale (S, Factor (N + 1));
   Scale (Q);
   Put_Line (Describe (S) & " " & Describe (Q));
   Int_Stacks.Push (Area (Q));
   Int_Stacks.Push (Factor (N));
   Counter.Add (Int_Stacks.Pop + Int_Stacks.Pop);
   Server.Request (Counter.Get, R);
   select
      delay 0.01;
      Put_Line ("timed out");
   then abort
      R := R + Slow;
      delay 0.2;
   end select;
   Put_Line (Integer'Image (R) & Integer'Image (Int_Stacks.Depth) & Integer'Image (P.Left + T'Length));
end Dispatch;
