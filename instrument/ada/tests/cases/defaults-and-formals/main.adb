with Ada.Text_IO;
with Util;
with Gen;
with Holder;
with Lib_Put;
with Show;
procedure Main is
   package G is new Gen (Step => Util.Twice);
   package I is new Holder.Inner;
begin
   Ada.Text_IO.Put_Line (Integer'Image (G.Next));
   Ada.Text_IO.Put_Line (Util.Count'Image (I.Get));
   Lib_Put;
   Holder.Run;
   Show;
   Show (3, False);
end Main;
