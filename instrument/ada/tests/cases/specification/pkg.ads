with Util;
package Pkg is
   V : Integer := Util.Twice (2);
   B : Boolean := V > 3 and then V < 10;
   procedure Show;
   --  Defaults: their probes are replayed in the body's profile.
   procedure Put (X : Integer := Util.Twice (V); Loud : Boolean := V > 3 and then V < 100);
   function Scale (X : Integer; By : Integer := Util.Twice (1)) return Integer;
   procedure Pair (A, C : Integer := Util.Twice (3));
end Pkg;
