with Shapes2; use Shapes2;
package Ambiguous_Literal is
   B : Boolean := Red = Red;
end Ambiguous_Literal;
