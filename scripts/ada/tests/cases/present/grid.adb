--  Which elements of a 4 x 3 table (and of a 1-D table of 6) component
--  masks cover, as the runtime reads them at the positions Dravo_bcl set:
--  one digit an element (the mask's value there), one line a first index.
with Ada.Text_IO;
with Dravo;
procedure Grid is
   procedure Show2 (Mask : String) is
   begin
      Ada.Text_IO.Put_Line ("== " & Mask);
      for I in 1 .. 4 loop
         Dravo.Dravo_bcl (1, Dravo.Dravo_big_int (I));
         for J in 1 .. 3 loop
            Dravo.Dravo_bcl (0, Dravo.Dravo_big_int (J));
            Ada.Text_IO.Put (Integer'Image (Dravo.Present (Mask, 2)));
         end loop;
         Ada.Text_IO.New_Line;
      end loop;
   end Show2;
   procedure Show1 (Mask : String) is
   begin
      Ada.Text_IO.Put ("== " & Mask & " :");
      for I in 1 .. 6 loop
         Dravo.Dravo_bcl (0, Dravo.Dravo_big_int (I));
         Ada.Text_IO.Put (Integer'Image (Dravo.Present (Mask, 1)));
      end loop;
      Ada.Text_IO.New_Line;
   end Show1;
begin
   Show2 ("(o(o:1))");
   Show2 ("(1.2|4(o:1),o(2:1,o:0))");
   Show2 ("(3(1.2:1),o:0)");
   Show2 ("(2(3:7,o:0),o(1:1))");
   Show1 ("(1.2|5:1,o:0)");
   Show1 ("(o:0,3.4:2)");
   Show1 ("(-1.2:1)");
   --  Malformed texts cover nothing.
   Show1 ("(1.2:1");
   Show1 ("(x:1)");
   Show1 ("");
   Show1 ("(1.2:1,o(o:1))");
end Grid;
