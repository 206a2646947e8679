with Ada.Text_IO;
with Alpha;
procedure Main is
begin
   Ada.Text_IO.Put_Line (Alpha.Name);
end Main;
