with Util;
package Holder is
   generic
      First : Util.Count := Util.Start;
      Flag : Boolean := Util.Twice (1) > 1 and then Util.Twice (3) > 3;
   package Inner is
      function Get return Util.Count;
   end Inner;
   procedure Run (N : Integer := Util.Twice (1));
end Holder;
