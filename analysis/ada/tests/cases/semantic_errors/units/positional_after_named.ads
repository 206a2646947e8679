with Shapes2; use Shapes2;
package Positional_After_Named is
   P : Point := (X => 1, 2);
end Positional_After_Named;
