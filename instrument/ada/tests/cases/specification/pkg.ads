with Util;
package Pkg is
   V : Integer := Util.Twice (2);
   B : Boolean := V > 3 and then V < 10;
   procedure Show;
end Pkg;
