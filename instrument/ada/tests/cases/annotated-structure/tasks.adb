with Ada.Text_IO; use Ada.Text_IO;
with Ada.Command_Line;
procedure Tasks is
   N : constant Integer := Ada.Command_Line.Argument_Count;

   task type Worker (Id : Integer) is
      entry Start (Times : Integer);
   end Worker;

   task Logger;

   protected Total is
      procedure Add (V : Integer);
      function Value return Integer;
      entry Wait_Positive (V : out Integer);
   private
      Sum : Integer := 0;
   end Total;

   protected body Total is
      procedure Add (V : Integer) is
      begin
         if V > 100 then
            Sum := Sum + 100;
         else
            Sum := Sum + V;
         end if;
      end Add;

      function Value return Integer is
      begin
         return Sum;
      end Value;

      entry Wait_Positive (V : out Integer) when Sum > 0 is
      begin
         V := Sum;
      end Wait_Positive;
   end Total;

   task body Worker is
      Count : Integer := 0;
   begin
      accept Start (Times : Integer) do
         Count := Times;
      end Start;
      for I in 1 .. Count loop
         Total.Add (Id);
      end loop;
      if Count = 0 then
         Put_Line ("worker" & Integer'Image (Id) & " idle");
      end if;
   end Worker;

   task body Logger is
      V : Integer;
   begin
      Total.Wait_Positive (V);
      Put_Line ("logger saw a positive sum");
   exception
      when others =>
         Put_Line ("logger failed");
   end Logger;

   W1 : Worker (1);
   W2 : Worker (2);
begin
   W1.Start (N + 1);
   W2.Start (N);
   if N > 5 then
      Total.Add (N);
   end if;
   delay 0.05;
   Put_Line ("total" & Integer'Image (Total.Value));
end Tasks;
