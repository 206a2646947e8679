with Ada.Text_IO;
package body Holder is
   package body Inner is
      function Get return Util.Count is
      begin
         if Flag then
            return First;
         end if;
         return 0;
      end Get;
   end Inner;
   procedure Run (N : Integer := Util.Twice (1)) is
   begin
      Ada.Text_IO.Put_Line (Integer'Image (N));
   end Run;
end Holder;
