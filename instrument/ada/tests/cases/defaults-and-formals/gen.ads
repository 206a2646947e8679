with Util;
generic
   Base : Integer := Util.Twice (4);
   with function Step (X : Integer) return Integer;
package Gen is
   function Next return Integer;
end Gen;
