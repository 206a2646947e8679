with Ada.Text_IO;
with Util;
procedure Show (X : Integer := Util.Twice (2); Loud : Boolean := Util.Twice (1) > 1 and then Util.Twice (3) > 0) is
begin
   if Loud then
      Ada.Text_IO.Put_Line (Integer'Image (X));
   end if;
end Show;
