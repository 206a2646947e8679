with Ada.Text_IO;
procedure Lib_Put (X : Integer := Util.Twice (5)) is
begin
   Ada.Text_IO.Put_Line (Integer'Image (X));
end Lib_Put;
