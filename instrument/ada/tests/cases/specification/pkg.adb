with Ada.Text_IO;
package body Pkg is
   procedure Show is
   begin
      if B or else V = 0 then
         Ada.Text_IO.Put_Line (Integer'Image (Util.Twice (V)));
      end if;
   end Show;
end Pkg;
