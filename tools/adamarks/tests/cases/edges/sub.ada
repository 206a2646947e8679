separate (A.B)
package body C is
   procedure Inner is separate;
end C;
