with Shapes2;
package Invisible_Operator is
   A : Shapes2.Amount := 1.0;
   B : Shapes2.Amount := A + A;
end Invisible_Operator;
