with Pa;
package Inherited_Operator is
   type Count is range 0 .. 1000;
   function "+" (L : Count; R : Integer) return Count;
   package Inner is
      type Tally is new Count;
      T : constant Tally := 3;
      P : constant Tally := T + 4;
   end Inner;
end Inherited_Operator;
