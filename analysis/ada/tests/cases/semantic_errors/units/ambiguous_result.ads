with Shapes2; use Shapes2;
package Ambiguous_Result is
   B : Boolean := G (1) = G (2);
end Ambiguous_Result;
