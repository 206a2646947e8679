with Ada.Text_IO;
with Pkg;
procedure Main is
begin
   Pkg.Show;
   Pkg.Put;
   Pkg.Put (1, False);
   Ada.Text_IO.Put_Line (Integer'Image (Pkg.Scale (3)));
   Pkg.Pair (C => 1);
end Main;
